-- The demo room: a night scene behind a table with objects to find. Layers with a greater
-- LayerID lie further back; sizes and positions are pixels of a 1024 x 768 room.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "$demo_night", X = 0, Y = 0, Width = 1024, Height = 768, LayerID = 100 },
  { Name = "table", Image = "table.png", X = 256, Y = 450, Width = 512, Height = 128,
    ImageWidth = 512, ImageHeight = 128, LayerID = 20 },
  { Name = "cup", Image = "cup.png", X = 470, Y = 396, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "shell", Image = "shell.png", X = 600, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "bell", Image = "bell.png", X = 760, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  -- IsGlowing in its record: it glows and shows its cursor while pointed at.
  { Name = "lamp", Image = "lamp.png", X = 320, Y = 330, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 5 },
  { Name = "fireflies[animsprite]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 2 },
}
