-- The travel map of the harbour town: the sea, drifting clouds, the flare that reveals the
-- map after a story, the coast, the banner and the nodes, each in three looks (visited,
-- current, locked). The first four pictures are the map's sprites in this order.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "map001_sea", Image = "map001_sea.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "map001_clouds", Image = "map001_clouds.png", X = 600, Y = 60, Width = 256,
    Height = 128, ImageWidth = 256, ImageHeight = 128, LayerID = 90 },
  { Name = "map001_flare", Image = "map001_flare.png", X = 160, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 80 },
  { Name = "map001_coast", Image = "map001_coast.png", X = 256, Y = 420, Width = 512,
    Height = 256, ImageWidth = 512, ImageHeight = 256, LayerID = 70 },
  { Name = "map001_banner", Image = "map001_banner.png", X = 384, Y = 16, Width = 256,
    Height = 64, ImageWidth = 256, ImageHeight = 64, LayerID = 60 },
  { Name = "map001_harbour", Image = "map001_harbour.png", X = 340, Y = 540, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 50 },
  { Name = "map001_harbour_current", Image = "map001_harbour_current.png", X = 340, Y = 540,
    Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 49 },
  { Name = "map001_harbour_locked", Image = "map001_harbour_locked.png", X = 340, Y = 540,
    Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 48 },
  { Name = "map001_lighthouse", Image = "map001_lighthouse.png", X = 620, Y = 500, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 50 },
  { Name = "map001_lighthouse_current", Image = "map001_lighthouse_current.png", X = 620,
    Y = 500, Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 49 },
  { Name = "map001_lighthouse_locked", Image = "map001_lighthouse_locked.png", X = 620, Y = 500,
    Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 48 },
}
