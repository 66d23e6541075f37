-- The quay crate's close-up: the crate's inside (the desk top's picture again) with the anchor
-- and the compass the quay's search lists. Opened from the crate while that search or the
-- lighthouse game's search for things of the sea is open, it is that search's slave.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "desk_closeup.png", X = 256, Y = 128, Width = 512,
    Height = 512, ImageWidth = 512, ImageHeight = 512, LayerID = 20 },
  { Name = "crate_closeup_exit", Image = "desk_closeup_exit.png", X = 728, Y = 136, Width = 32,
    Height = 32, ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "anchor", Image = "anchor.png", X = 360, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "compass", Image = "compass.png", X = 580, Y = 420, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
