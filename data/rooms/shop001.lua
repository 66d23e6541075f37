-- The harbour shop: the back wall with its counter, the floor, the rug spot (a plain rug until
-- a bought one replaces it), a lamp to buy, and the dog's place by the counter. Pixels of a
-- 1024 x 768 room.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "shop001_bg", Image = "shop001_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "shop001_rug", Image = "shop001_rug.png", X = 352, Y = 560, Width = 320,
    Height = 96, ImageWidth = 512, ImageHeight = 128, LayerID = 20 },
  { Name = "shop001_rug_red", Image = "shop001_rug_red.png", X = 352, Y = 560, Width = 320,
    Height = 96, ImageWidth = 512, ImageHeight = 128, LayerID = 19 },
  { Name = "shop001_rug_blue", Image = "shop001_rug_blue.png", X = 352, Y = 560, Width = 320,
    Height = 96, ImageWidth = 512, ImageHeight = 128, LayerID = 18 },
  { Name = "shop001_lamp", Image = "shop001_lamp.png", X = 860, Y = 170, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 15 },
  -- The dog stands on the bottom middle of this rectangle.
  { Name = "shop001_dog[pet]", X = 470, Y = 520, Width = 96, Height = 96, ImageWidth = 96,
    ImageHeight = 96, LayerID = 5 },
}
