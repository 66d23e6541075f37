-- The tabbed jigsaw: the flower's four pieces belong on two drawers. Three pieces wait on the
-- shelf along the top (one more waits hidden until a slot is free); a knob opens its
-- drawer and closes the other. The left drawer rises by its height, the right one by the
-- row's parameter. Pieces placed on a drawer ride along with it.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "tj_tab_left", Image = "jigsaw/jig_frame.png", X = 120, Y = 470, Width = 320,
    Height = 176, ImageWidth = 1024, ImageHeight = 1024, LayerID = 50 },
  { Name = "tj_tab_right", Image = "jigsaw/jig_frame.png", X = 584, Y = 470, Width = 320,
    Height = 176, ImageWidth = 1024, ImageHeight = 1024, LayerID = 50 },
  { Name = "tj_knob_left", Image = "locks/knob_1.png", X = 40, Y = 560, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 40 },
  { Name = "tj_knob_right", Image = "locks/knob_2.png", X = 920, Y = 560, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 40 },
  -- The pieces where they belong with their drawer open.
  { Name = "tj_001", Image = "jigsaw/ord_001.png", X = 152, Y = 318, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "tj_002", Image = "jigsaw/ord_002.png", X = 280, Y = 318, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "tj_003", Image = "jigsaw/ord_003.png", X = 616, Y = 354, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "tj_004", Image = "jigsaw/ord_004.png", X = 744, Y = 354, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
