-- The states of the demo room's drawer, dial, jar and lever.
ItemStates = {
  { Name = "drawer_closed", Image = "drawer_closed", LeftClick = "drawer_open",
    Duration = 0.3 },
  { Name = "drawer_open", Image = "drawer_open", LeftClick = "drawer_closed", OffsetY = 24,
    Duration = 0.3, OnChangeTo = "PLAY_SOUND(drawer)" },
  { Name = "dial", Image = "dial", CanDragRotate = "Min[0],Max[270],Steps[4]",
    OnDragDone = "TEST_STATE(dial)" },
  { Name = "jar", Image = "jar", CanShake = "Strength[3],Time[0.6]" },
  { Name = "lever_up", Image = "lever_up", RightClick = "lever_down",
    Keywords = "lever_pulled:lever_down", Children = "lever_knob" },
  { Name = "lever_down", Image = "lever_down", IsCorrect = true, Rotation = 45,
    Children = "lever_knob" },
}
