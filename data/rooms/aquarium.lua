-- The aquarium on the quay seen close: three fish glide through the water along the
-- waypoints of layouts/aquarium.lua while the player searches for them.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "aquarium_bg", Image = "aquarium_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "fish_red", Image = "fish_red.png", X = 140, Y = 140, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 10 },
  { Name = "fish_gold", Image = "fish_gold.png", X = 700, Y = 360, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 11 },
  { Name = "fish_blue", Image = "fish_blue.png", X = 430, Y = 610, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 12 },
}
