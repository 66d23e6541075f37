-- The demo's minigames: the demo room's hidden-object search, the desk's close-up and the
-- painting's swap puzzle.
Minigames = {
  -- Six items and three buttons: the pool's items share groups, so they are listed by group.
  { Name = "demo_room_ho", Type = "ho_normal", Room = "demo_room", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "demo_room_ho", ItemC = 6, HintID = "demo_room_ho",
    RewardItem = "bell", EndDelayFX = "graphfx[ho_win]",
    BlackList = "demo_blacklist", CompletedKeyword = "DEMO_ROOM_HO_DONE",
    CompletionKeyword = "DEMO_ROOM_HO_DONE", WinDelay = 1.5, ClickContinue = true },
  -- The close-up grows from its own centre as it opens and shrinks back into it as it closes.
  { Name = "desk_closeup", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "gamestart[self]", CloseAnim = "gameend[self]" },
  -- The quay jar's close-up (the desk top's picture again) zooms and fades in over the quay,
  -- which darkens and blurs behind it; it zooms and fades out again.
  { Name = "quay_jar_closeup", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "zoomfadein", CloseAnim = "zoomfadeout",
    ShadowFX = "darkblur" },
  { Name = "painting_swap", Type = "pictureswap", Room = "demo_room2", Rounds = 1,
    AppData = "painting", Parameters = "Columns[3],Rows[3]", Param1 = "SwapSpeed",
    Value1 = 2.5, FastSkip = true },
  -- The puzzle hall's swap puzzles: the easel's 3-by-3 picture (pieces turn in quarter turns
  -- and stay darkened until home), the balance with its needle, the lamp rack's colours and
  -- the lever board.
  { Name = "swap_picture", Type = "pictureswap", Room = "swap_picture", ItemList = "swap_picture",
    AppData = "swap_picture_whole", Parameters = "EnableRotate[1],DarkenIncorrect[1]",
    WinDelay = 1.0 },
  { Name = "swap_scale", Type = "scaleindswap", Room = "swap_scale", ItemList = "swap_scale",
    Parameters = "ScaleAngle[60],TurnSpeed[90]", WinDelay = 1.0 },
  { Name = "swap_sprite", Type = "spriteswap", Room = "swap_sprite", ItemList = "swap_sprite",
    WinDelay = 1.0 },
  { Name = "swap_trigger", Type = "triggerswap", Room = "swap_trigger",
    ItemList = "swap_trigger", WinDelay = 1.0 },
  -- The puzzle hall's match-3 well: a line of three clears, new blocks fall in; 30 cleared
  -- blocks win.
  { Name = "demo_match3", Type = "match3_demo", Room = "well_room",
    CustomData = "levels/demo_well.lua",
    Parameters = "Width[10],Height[10],CellSize[48],Goal[30]", WinDelay = 1.0 },
  -- The puzzle hall's jigsaws: nine pieces scattered in quarter turns (a click turns one
  -- back); an ordered one and one in two rounds; the 4-by-4 picture slide; the layer cards.
  { Name = "jigsaw_demo", Type = "jigsaw", Room = "jigsaw_demo", ItemList = "jigsaw_demo",
    Layout = "demo_jigsaw", Parameters = "RotateAngles[4],SortOnTop[1]",
    WinDelay = 1.0 },
  { Name = "jigsaw_ordered", Type = "ordered_jigsaw", Room = "jigsaw_ordered",
    ItemList = "jigsaw_ordered", Layout = "demo_ordered", Parameters = "SortOnTop[1]",
    WinDelay = 1.0 },
  { Name = "jigsaw_rounds", Type = "multiround_jigsaw", Room = "jigsaw_rounds",
    ItemList = "jigsaw_rounds", Layout = "demo_ordered", Parameters = "SortOnTop[1]",
    WinDelay = 1.0 },
  { Name = "slide_demo", Type = "pictureslide", Room = "slide_demo", ItemList = "slide_demo",
    WinDelay = 1.0 },
  { Name = "layer_demo", Type = "layergroup", Room = "layer_demo", ItemList = "layer_demo",
    WinDelay = 1.0 },
  -- The memory table: four pairs of cards, two turned over at a time; a pair leaves the
  -- table, two different cards turn back after 1.2 seconds.
  { Name = "demo_memory", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, Parameters = "CloseTime[1.2]", WinDelay = 1.0 },
  -- The lamp room: the lamps light up in a sequence the player clicks back; two rounds, the
  -- second one lamp longer.
  { Name = "demo_simon", Type = "simonsays", Room = "simon_room", ItemList = "simon_lamps",
    ItemC = 2, Rounds = 2, UIType = "ui_simonsays", Parameters = "RoundScaling[1],MaxScaling[3]",
    WinDelay = 1.0 },
}
