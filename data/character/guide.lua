-- The guide: a body layer and an arm layer over it, pictures from character/sprites.lua.
-- Two idle animations alternate at random; a click runs OnClick in the room item's
-- context and waves.
Character = {
  Idle = { "idle_blink", "idle_look" },
  Animations = { "idle_blink", "idle_look", "wave" },
  Pos = { 0, 0 },
}

idle_blink = {
  OnClick = "SET_KEYWORD[GUIDE_WAVED]",
  OnClickAnim = "wave",
  Layers = {
    { Sort = 0, Frames = { "guide_body", "guide_body", "guide_blink" } },
    { Sort = 1, Offset = { -18, 16 }, Frames = "guide_arm_down" },
  },
}

idle_look = {
  OnClick = "SET_KEYWORD[GUIDE_WAVED]",
  OnClickAnim = "wave",
  Layers = {
    { Sort = 0, Frames = { "guide_body", "guide_look", "guide_look", "guide_body" } },
    { Sort = 1, Offset = { -18, 16 }, Frames = "guide_arm_down" },
  },
}

-- The arm goes up and down twice, then the guide blinks again.
wave = {
  NextAnim = "idle_blink",
  Layers = {
    { Sort = 0, WrapAnim = false, Frames = { "guide_body" } },
    { Sort = 1, Offset = { -18, 16 },
      Frames = { "guide_arm_half", "guide_arm_up",
                 { Anim = "guide_arm_half", Duration = 0.2 },
                 "guide_arm_up", "guide_arm_half", "guide_arm_down" } },
  },
}
