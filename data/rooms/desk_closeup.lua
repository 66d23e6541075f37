-- The desk's close-up: the desk top seen from above in the middle of the screen. The
-- "active_area" layer is the close-up's play rectangle (a click outside it closes the
-- close-up); the cross in its corner is the exit item.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "desk_closeup.png", X = 256, Y = 128, Width = 512,
    Height = 512, ImageWidth = 512, ImageHeight = 512, LayerID = 20 },
  { Name = "desk_closeup_exit", Image = "desk_closeup_exit.png", X = 728, Y = 136, Width = 32,
    Height = 32, ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
}
