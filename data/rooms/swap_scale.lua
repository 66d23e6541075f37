-- The balance: four weights on two pans and the needle above the post; the pans must
-- weigh the same. A click outside the board leaves the puzzle.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "swap/swap_board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "scale_body", Image = "swap/scale_body.png", X = 384, Y = 240, Width = 256, Height = 256,
    ImageWidth = 256, ImageHeight = 256, LayerID = 20 },
  { Name = "scale_needle", Image = "swap/scale_needle.png", X = 504, Y = 200, Width = 16, Height = 128,
    ImageWidth = 16, ImageHeight = 128, LayerID = 15 },
  { Name = "scale_weight_a", Image = "swap/weight_small.png", X = 370, Y = 320, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "scale_weight_b", Image = "swap/weight_big.png", X = 430, Y = 320, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "scale_weight_c", Image = "swap/weight_small.png", X = 530, Y = 320, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "scale_weight_d", Image = "swap/weight_big.png", X = 590, Y = 320, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
