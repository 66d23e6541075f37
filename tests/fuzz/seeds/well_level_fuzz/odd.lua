Blocks = { { X = 1, Y = 1, Width = 2, Height = 3 }, { Type = "none" }, { X = 8, Y = 8, Width = 0 },
  { Color = "any", X = 2, Y = 0 }, { X = -1, Y = 9 } }
Decorations = { { Image = "a.png", X = 3, Layer = -1, Rotation = 1e40 }, { X = 1 } }
Tiles = { { x = 0, y = 0, ID = 0 }, { x = 20, y = 0, ID = 1 }, { x = 1, y = 1, ID = 2 }, 7 }
Info = { Background = 4, Effect = {} }
