-- The lever board: three gems above their plates and three levers, each lever exchanging
-- the gems in two places. A click outside the board leaves the puzzle.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "swap/swap_board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "trig_plate_red", Image = "swap/slot_red.png", X = 352, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "trig_gem_red", Image = "swap/gem_red.png", X = 352, Y = 230, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "trig_lever1", Image = "swap/trig_lever.png", X = 352, Y = 430, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "trig_plate_green", Image = "swap/slot_green.png", X = 480, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "trig_gem_green", Image = "swap/gem_green.png", X = 480, Y = 230, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "trig_lever2", Image = "swap/trig_lever.png", X = 480, Y = 430, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "trig_plate_blue", Image = "swap/slot_blue.png", X = 608, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "trig_gem_blue", Image = "swap/gem_blue.png", X = 608, Y = 230, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "trig_lever3", Image = "swap/trig_lever.png", X = 608, Y = 430, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
}
