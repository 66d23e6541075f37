-- The second chained multisquare lock: three dials, opened in the same opening as the first.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "ms_seal", Image = "locks/hall_lock.png", X = 480, Y = 160, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 20 },
  { Name = "ms3_001", Image = "locks/dial_2.png", X = 336, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ms4_001", Image = "locks/dial_3.png", X = 480, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ms5_001", Image = "locks/dial_4.png", X = 624, Y = 352, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The arrow that leaves the lock unopened; the goal is the bar's line below.
  { Name = "ms_exit", Image = "rooms/mho001_exit.png", X = 696, Y = 136, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 5 },
}
