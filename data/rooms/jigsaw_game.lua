-- The game's jigsaw: the flower in four pieces on a frame; the pieces fly in from outside
-- onto their waypoints. The ribbon stands for the puzzle: hidden while it is played, it
-- comes back with sparkles once the flower is whole.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "gj_frame", Image = "jigsaw/jig_frame.png", X = 376, Y = 152, Width = 272,
    Height = 272, ImageWidth = 1024, ImageHeight = 1024, LayerID = 90 },
  { Name = "gj_ribbon", Image = "ribbon.png", X = 480, Y = 440, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 80 },
  { Name = "gj_001", Image = "jigsaw/ord_001.png", X = 384, Y = 160, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "gj_002", Image = "jigsaw/ord_002.png", X = 512, Y = 160, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "gj_003", Image = "jigsaw/ord_003.png", X = 384, Y = 288, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "gj_004", Image = "jigsaw/ord_004.png", X = 512, Y = 288, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
