-- The first of the chained multisquare locks: two dials on a board; the seal stands for the
-- lock while it is played and stays gone once it is opened.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "ms_seal", Image = "locks/hall_lock.png", X = 480, Y = 160, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "ms1_001", Image = "locks/dial_2.png", X = 400, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ms2_001", Image = "locks/dial_3.png", X = 560, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The arrow that leaves the lock unopened; the goal is the bar's line below.
  { Name = "ms_exit", Image = "rooms/mho001_exit.png", X = 696, Y = 136, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 5 },
}
