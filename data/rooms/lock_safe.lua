-- One safe dial: the primary button turns it forward, the other button back.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "safe_001", Image = "locks/dial_1.png", X = 480, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
