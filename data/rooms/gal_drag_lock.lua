-- The gallery's drag lock: the board of the wheel lock, its three wheels turned by dragging.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "gal_wheel1_001", Image = "locks/wheel.png", X = 336, Y = 368, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_wheel2_001", Image = "locks/wheel.png", X = 496, Y = 368, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_wheel3_001", Image = "locks/wheel.png", X = 656, Y = 368, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
