-- The gallery's tray: four things on a table and a small television behind them. The
-- tray's search, the fly-in and wandering boards, its recipe and its television use it.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "gt_tv[video:gallery_tv]", X = 448, Y = 64, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 20 },
  -- The tray's own little set the television's scene plays in, on its dark screen (the
  -- scene's glow is translucent: on the bare table it would show as a stray blue square).
  { Name = "gt_tv_set", Image = "tray_tv.png", X = 448, Y = 64, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 21 },
  { Name = "gt_clock", Image = "clock.png", X = 260, Y = 360, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gt_cup", Image = "cup.png", X = 400, Y = 360, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gt_feather", Image = "feather.png", X = 540, Y = 360, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gt_shell", Image = "shell.png", X = 680, Y = 360, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Shown when the recipe of the cup and the shell is complete.
  { Name = "gt_bell", Image = "bell.png", X = 470, Y = 480, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
