-- The hatch's close-up in the dock shop: the folio lies inside; the arrow leaves.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "mho001_bg.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 20 },
  { Name = "mho001_exit", Image = "mho001_exit.png", X = 696, Y = 136, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "mho001_folio", Image = "mho001_folio.png", X = 460, Y = 380, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
