-- The colour blot: a banded picture (red, green, blue from the top, each band a volume of
-- layouts/demo_colorblot.lua) and three paint pots on the right.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "cb_from", Image = "ink/cb_from.png", X = 256, Y = 144, Width = 512, Height = 384,
    ImageWidth = 512, ImageHeight = 512, LayerID = 50 },
  { Name = "cb_to", Image = "ink/cb_to.png", X = 256, Y = 144, Width = 512, Height = 384,
    ImageWidth = 512, ImageHeight = 512, LayerID = 60 },
  { Name = "cb_pot_red", Image = "ink/cb_pot_red.png", X = 840, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "cb_pot_green", Image = "ink/cb_pot_green.png", X = 840, Y = 300, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "cb_pot_blue", Image = "ink/cb_pot_blue.png", X = 840, Y = 400, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
