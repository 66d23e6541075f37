-- The workshop's tool drawer seen close: the drawer's bottom in the middle of the screen with
-- two plates to pick; the green one is the switch that shuts the drawer.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "desk_closeup.png", X = 256, Y = 128, Width = 512,
    Height = 512, ImageWidth = 512, ImageHeight = 512, LayerID = 20 },
  { Name = "ws_closeup_switch", Image = "ws_hatch.png", X = 400, Y = 352, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_closeup_plate", Image = "ws_box.png", X = 560, Y = 352, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
