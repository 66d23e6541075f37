-- Three paint pots above four white tiles; pick a pot, then click the tiles.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "locks/board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  { Name = "paint_red", Image = "locks/pot_red.png", X = 352, Y = 208, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "paint_blue", Image = "locks/pot_blue.png", X = 480, Y = 208, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "paint_yellow", Image = "locks/pot_yellow.png", X = 608, Y = 208, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tilea_red", Image = "locks/tile.png", X = 304, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tileb_blue", Image = "locks/tile.png", X = 416, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tilec_yellow", Image = "locks/tile.png", X = 528, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "tiled_blue", Image = "locks/tile.png", X = 640, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
