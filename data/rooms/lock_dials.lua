-- Four dials on a board; a click turns one to its next face, all on face one opens it.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "dial1_001", Image = "locks/dial_2.png", X = 288, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "dial2_001", Image = "locks/dial_3.png", X = 400, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "dial3_001", Image = "locks/dial_4.png", X = 512, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "dial4_001", Image = "locks/dial_1.png", X = 624, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
