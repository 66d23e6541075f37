-- The ordered jigsaw: four pieces of a flower; the bottom-right one waits for the top-left.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "ord_frame", Image = "jigsaw/jig_frame.png", X = 376, Y = 120, Width = 272, Height = 272,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 90 },
  { Name = "ord_001", Image = "jigsaw/ord_001.png", X = 384, Y = 128, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "ord_002", Image = "jigsaw/ord_002.png", X = 512, Y = 128, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "ord_003", Image = "jigsaw/ord_003.png", X = 384, Y = 256, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "ord_004", Image = "jigsaw/ord_004.png", X = 512, Y = 256, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
