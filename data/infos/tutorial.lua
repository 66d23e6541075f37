-- The framework tutorial's steps (the game never starts it): a message, a wait for the key,
-- then an action step that shows the open door.
Tutorial = {
  { Name = "tut_welcome", Type = "message", Message = "Welcome! Look around the room for a key.", Image = "guide_portrait",
    MessageX = 200, MessageY = 400, Next = "tut_find_key", PauseGame = true },
  { Name = "tut_find_key", Type = "wait", ConditionType = "keyword", ConditionData = "KEY_FOUND",
    PollInterval = 0.5, WhiteList = "key", BlockNavigation = true, Next = "tut_door" },
  { Name = "tut_door", Type = "default", ActionType = "action", ActionData = "open_door" },
}
