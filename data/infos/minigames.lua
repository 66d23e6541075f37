-- The demo's minigames: the demo room's hidden-object search, the desk's close-up and the
-- painting's swap puzzle.
Minigames = {
  { Name = "demo_room_ho", Type = "ho_normal", Room = "demo_room", UIType = "ho",
    UIPanel = "minigame_ho", ItemList = "demo_room_ho", ItemC = 9, HintID = "demo_room_ho",
    BlackList = "demo_blacklist", CompletedKeyword = "DEMO_ROOM_HO_DONE",
    CompletionKeyword = "DEMO_ROOM_HO_DONE", WinDelay = 1.5, ClickContinue = true },
  -- The close-up grows from its own centre as it opens and shrinks back into it as it closes.
  { Name = "desk_closeup", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "gamestart[self]", CloseAnim = "gameend[self]" },
  { Name = "painting_swap", Type = "pictureswap", Room = "demo_room2", Rounds = 1,
    AppData = "painting", Parameters = "Columns[3],Rows[3]", Param1 = "SwapSpeed",
    Value1 = 2.5, FastSkip = true },
}
