-- The floatplane dock's shop: the wares the fast shopper's customers ask for, five dog
-- treats on the shelf, the gangway (an inventory item), the empty doorway it is laid to and
-- the door that then shows in it (drawn in front of the doorway), and the hatch that opens
-- the close-up mho001 with the folio. Pixels of a 1024 x 768 room; the game screen's bar
-- covers the bottom 92 pixels, so everything lies above y 676.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "rmm001_bg", Image = "rmm001_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "rmm001_item_016", Image = "rmm001_item_016.png", X = 160, Y = 420, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_001", Image = "rmm001_item_001.png", X = 300, Y = 560, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_002", Image = "rmm001_item_002.png", X = 420, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_003", Image = "rmm001_item_003.png", X = 560, Y = 600, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_004", Image = "rmm001_item_004.png", X = 700, Y = 450, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_005", Image = "rmm001_item_005.png", X = 820, Y = 580, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_006", Image = "rmm001_item_006.png", X = 220, Y = 600, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_007", Image = "rmm001_item_007.png", X = 900, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_item_008", Image = "rmm001_item_008.png", X = 620, Y = 330, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_doggytreat_001", Image = "rmm001_doggytreat.png", X = 190, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_doggytreat_002", Image = "rmm001_doggytreat.png", X = 260, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_doggytreat_003", Image = "rmm001_doggytreat.png", X = 330, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_doggytreat_004", Image = "rmm001_doggytreat.png", X = 400, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_doggytreat_005", Image = "rmm001_doggytreat.png", X = 470, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_gangway001", Image = "rmm001_gangway.png", X = 40, Y = 596, Width = 128, Height = 64,
    ImageWidth = 128, ImageHeight = 64, LayerID = 10 },
  { Name = "rmm001_door001", Image = "rmm001_doorway.png", X = 940, Y = 180, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 12 },
  { Name = "rmm001_door002", Image = "rmm001_door.png", X = 940, Y = 180, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 11 },
  { Name = "rmm001_hatch", Image = "rmm001_hatch.png", X = 640, Y = 604, Width = 128, Height = 64,
    ImageWidth = 128, ImageHeight = 64, LayerID = 10 },
}
