-- The timer puzzle: the cup counts only while the turning dial points into its upper window.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "tm_dial", Image = "dial.png", X = 480, Y = 180, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tm_cup", Image = "cup.png", X = 380, Y = 380, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tm_shell", Image = "shell.png", X = 580, Y = 380, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
