Info = { Width = 0, Height = -3 }
Layers = {
  { Name = "", LayerID = 4 },
  7,
  { Name = "a[unknown:x]", Width = 2000000000, Height = 10, ImageWidth = -1, X = -50 },
  { Name = "$nosuchscene", LayerID = -2147483647 },
  { Name = "#pic", Image = "none.png", BlendMode = "BlendMode.MULTIPLY", Localized = 1 },
  { Name = "b[sprite", Width = "wide" },
}
