-- The framework tutorial, started by the demo rooms for a player who has not met it: it
-- waits unseen until the player first stands in the library (marking the player as having
-- met it), then the guide tells of the library's mouse. The step reached is kept with the
-- profile, so a player who leaves before reading it finds it again there.
Tutorial = {
  { Name = "tut_wait_library", Type = "default", ConditionType = "room",
    ConditionData = "library", PollInterval = 0.25, ActionType = "action",
    ActionData = "tutorial_met", Next = "tut_library" },
  { Name = "tut_library", Type = "message", ConditionType = "room", ConditionData = "library",
    PollInterval = 0.25, Message = "A mouse lives in the library. Catch it!",
    Image = "character/guide_body_open.png", MessageX = 24, MessageY = 24 },
}
