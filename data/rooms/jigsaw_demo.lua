-- The jigsaw table: nine pieces of a landscape laid out solved on the frame (the minigame
-- scatters them) and one piece that belongs nowhere.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "jig_frame", Image = "jigsaw/jig_frame.png", X = 312, Y = 48, Width = 400, Height = 400,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 90 },
  { Name = "jig_001", Image = "jigsaw/jig_001.png", X = 320, Y = 56, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_002", Image = "jigsaw/jig_002.png", X = 448, Y = 56, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_003", Image = "jigsaw/jig_003.png", X = 576, Y = 56, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_004", Image = "jigsaw/jig_004.png", X = 320, Y = 184, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_005", Image = "jigsaw/jig_005.png", X = 448, Y = 184, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_006", Image = "jigsaw/jig_006.png", X = 576, Y = 184, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_007", Image = "jigsaw/jig_007.png", X = 320, Y = 312, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_008", Image = "jigsaw/jig_008.png", X = 448, Y = 312, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "jig_009", Image = "jigsaw/jig_009.png", X = 576, Y = 312, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  -- Belongs nowhere: it never snaps.
  { Name = "jig_decoy", Image = "jigsaw/jig_decoy.png", X = 820, Y = 510, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
