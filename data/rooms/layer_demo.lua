-- The layer group: six overlapping cards, three red and three blue; a click brings a card to
-- the front. Solved when each colour lies together.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "layer_red1", Image = "jigsaw/card_red.png", X = 330, Y = 120, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "layer_blue1", Image = "jigsaw/card_blue.png", X = 386, Y = 160, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 11 },
  { Name = "layer_red2", Image = "jigsaw/card_red.png", X = 442, Y = 200, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 12 },
  { Name = "layer_blue2", Image = "jigsaw/card_blue.png", X = 498, Y = 240, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 13 },
  { Name = "layer_red3", Image = "jigsaw/card_red.png", X = 554, Y = 280, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 14 },
  { Name = "layer_blue3", Image = "jigsaw/card_blue.png", X = 610, Y = 320, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 15 },
}
