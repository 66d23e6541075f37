-- Two trigger knobs below three dials: each knob moves its dials (see the item list).
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "sd1_001", Image = "locks/dial_1.png", X = 336, Y = 224, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "sd2_001", Image = "locks/dial_1.png", X = 496, Y = 224, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "sd3_001", Image = "locks/dial_1.png", X = 656, Y = 224, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tl1_001", Image = "locks/knob_1.png", X = 400, Y = 464, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tl2_001", Image = "locks/knob_1.png", X = 560, Y = 464, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
