-- The link match's table: rings mark the places of the house's five nodes (the waypoints of
-- layouts/demo_linkmatch.lua); the nodes and the lines are added by the minigame.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "linkmatch_place_1", Image = "links/link_slot.png", X = 480, Y = 118, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 90 },
  { Name = "linkmatch_place_2", Image = "links/link_slot.png", X = 368, Y = 228, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 90 },
  { Name = "linkmatch_place_3", Image = "links/link_slot.png", X = 592, Y = 228, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 90 },
  { Name = "linkmatch_place_4", Image = "links/link_slot.png", X = 368, Y = 418, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 90 },
  { Name = "linkmatch_place_5", Image = "links/link_slot.png", X = 592, Y = 418, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 90 },
}
