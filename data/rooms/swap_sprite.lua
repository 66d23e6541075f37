-- The lamp rack: three lamps whose glass colours are exchanged until each matches the
-- plate under it. A click outside the board leaves the puzzle.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "swap/swap_board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "sprite_plate_red", Image = "swap/slot_red.png", X = 352, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "lamp1_red", Image = "lamp1_red", X = 352, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "sprite_plate_green", Image = "swap/slot_green.png", X = 480, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "lamp2_green", Image = "lamp2_green", X = 480, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "sprite_plate_blue", Image = "swap/slot_blue.png", X = 608, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "lamp3_blue", Image = "lamp3_blue", X = 608, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
