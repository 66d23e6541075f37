-- The demo room's drifting clouds.
ScrollLayers = {
  { Name = "clouds", Image = "clouds", Speed = { 20, 0 }, Duration = 12,
    Actions = { { Time = 4, Actions = "SHOW(bird)" }, { Time = 9, Actions = "HIDE(bird)" } },
    EndActions = "HIDE(clouds)" },
}
