-- The market square: one picky customer at a time describes a thing found here. Every
-- thing lies above the game screen's bar (y 676 and below).
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "rmm002_bg", Image = "rmm002_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "rmm002_item_001", Image = "rmm002_item_001.png", X = 180, Y = 420, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm002_item_002", Image = "rmm002_item_002.png", X = 340, Y = 560, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm002_item_003", Image = "rmm002_item_003.png", X = 520, Y = 460, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm002_item_004", Image = "rmm002_item_004.png", X = 660, Y = 600, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm002_item_005", Image = "rmm002_item_005.png", X = 800, Y = 420, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm002_item_006", Image = "rmm002_item_006.png", X = 900, Y = 600, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
