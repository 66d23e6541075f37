-- The lamp room: four lamps that light up in a sequence for the Simon-says game.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "simon_wall", Image = "collection/simon_wall.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "simon_red", Image = "collection/lamp_red.png", X = 288, Y = 200, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "simon_green", Image = "collection/lamp_green.png", X = 608, Y = 200, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "simon_blue", Image = "collection/lamp_blue.png", X = 288, Y = 440, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "simon_yellow", Image = "collection/lamp_yellow.png", X = 608, Y = 440, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
