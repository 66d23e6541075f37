-- The dock shop's back counter: a second fast shopper. The tin box on the shelf is a special
-- request: it needs the gangway from the bar and a quick sort of the cup and the shell before
-- it can be handed over. Pictures of the dock shop; everything lies above the bar (y 676).
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "rmm003_bg", Image = "rmm001_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "rmm003_item_001", Image = "rmm001_item_004.png", X = 300, Y = 460, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm003_item_002", Image = "rmm001_item_005.png", X = 560, Y = 540, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm003_gangway", Image = "rmm001_gangway.png", X = 40, Y = 596, Width = 128, Height = 64,
    ImageWidth = 128, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm003_tinbox", Image = "rmm001_item_002.png", X = 800, Y = 420, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
