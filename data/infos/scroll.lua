-- The demo room's drifting clouds.
ScrollLayers = {
  -- Speed in screen fractions per second; after Duration the end actions start it again.
  { Name = "clouds", Image = "scenes/cloud.png", Speed = { -0.02, 0 }, Duration = 12,
    Actions = { { Time = 4, Actions = "SET_KEYWORD[CLOUDS_SEEN]" } },
    EndActions = "clouds_again" },
  -- The workshop's belt: it runs while the lever holds it; stopped, it lights a lamp.
  { Name = "ws_belt", Image = "scenes/cloud.png", Speed = { 0.05, 0 }, Duration = 30,
    EndActions = "ws_sig8_on" },
}
