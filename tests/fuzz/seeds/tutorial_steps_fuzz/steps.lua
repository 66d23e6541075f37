Tutorial = {
  "skip",
  { Type = "message" },
  { Name = "intro", Type = "message", Message = "Hi", Next = "wait", UILevel = 1,
    WhiteList = " a ,, b;|c/", BlackList = "d", PauseGame = 1, PollInterval = 0.5 },
  { Name = "INTRO", Type = "default" },
  { Name = "wait", Type = "wait", ConditionType = "keyword", ConditionData = "k",
    RepeatInterval = 2, Repeat = "intro", PauseGame = "no" },
}
