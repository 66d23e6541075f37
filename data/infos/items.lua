-- The demo's items: the hidden objects of both rooms, the key and its chest, the lamp, the
-- doors, the buttons (a group and a multi-item) and the coins. IsVisible and IsActive are set
-- where an item starts shown and clickable: both default to false.
Items = {
  -- Hidden objects of demo_room.
  { Name = "cup", Description = "a cup", IsVisible = true, IsActive = true, Group = "kitchen",
    ShowFindMessage = true, Difficulty = 1 },
  { Name = "feather", IsVisible = true, IsActive = true, Group = "light", Difficulty = 2 },
  { Name = "shell", IsVisible = true, IsActive = true, Group = "sea", MetaData = "light" },
  { Name = "clock", IsVisible = true, IsActive = true, Group = "kitchen" },
  { Name = "bottle", IsVisible = true, IsActive = true, Group = "sea|kitchen" },
  { Name = "ribbon", IsVisible = true, IsActive = true, Group = "light" },
  { Name = "bell", IsVisible = true, IsActive = true, Group = "metal" },
  { Name = "dice", IsVisible = true, IsActive = true, Group = "toys" },
  -- The buttons: three items of one group, collected as one multi-item.
  { Name = "button_001", IsVisible = true, IsActive = true, Group = "buttons" },
  { Name = "button_002", IsVisible = true, IsActive = true, Group = "buttons" },
  { Name = "button_003", IsVisible = true, IsActive = true, Group = "buttons" },
  { Name = "buttons", IsInventory = true, IsMultiItem = true, MaxQuantity = 3,
    UseIndexedIcon = true, Group = "buttons" },
  -- Room mechanics of demo_room.
  { Name = "key", IsVisible = true, IsActive = true, IsInventory = true, OnPickup = "take_key",
    FlyInFX = "go_inv", HintFX = "hint", Tooltip = "TIP_KEY", CombineFailed = "TIP_KEY_FAILED",
    IconOffsetX = 8, IconOffsetY = 8, Group = "metal" },
  { Name = "chest", IsVisible = true, IsActive = true, CombineFailed = "TIP_CHEST_LOCKED",
    Connections = "chest_lid, chest_lock" },
  { Name = "chest_lid", IsVisible = true, IsActive = false },
  { Name = "chest_lock", IsVisible = true, IsActive = false },
  { Name = "coins", IsInventory = true, MaxQuantity = 5, ReuseQuantity = 1, Group = "metal",
    ShowFindMessage = true },
  { Name = "lamp", IsVisible = true, IsActive = true, IsGlowing = true, ShowHint = true,
    HintFX = "hint_glow", SparkleFX = "sparkle", Priority = 2, OnUse = "lamp_toggle",
    Cursor = "hand", Keyword_Hint = "LAMP_LIT", Keyword_Unhint = "LAMP_OUT" },
  { Name = "door_room2", IsVisible = true, IsActive = true, Cursor = "door",
    OnUse = "try_door" },
  { Name = "door_puzzlehall", IsVisible = true, IsActive = true, Cursor = "door",
    OnUse = "go_puzzlehall" },
  { Name = "television", IsVisible = true, IsActive = true, IconType = "video" },
  { Name = "guide", IsVisible = true, IsActive = true, IconType = "biped", ClickTolerance = 2 },
  { Name = "bell_rope", IsVisible = true, IsActive = true, Cursor = "hand",
    OnUse = "START_DIALOG[Intro]" },
  -- The desk opens its close-up; the cross there closes it.
  { Name = "desk", IsVisible = true, IsActive = true, OnUse = "START_MINIGAME[desk_closeup]" },
  { Name = "desk_closeup_exit", IsVisible = true, IsActive = true },
  -- Hidden objects of demo_room2.
  { Name = "anchor", IsVisible = true, IsActive = true, Group = "sea|metal" },
  { Name = "compass", IsVisible = true, IsActive = true, Group = "sea.metal" },
  { Name = "rope", IsVisible = true, IsActive = true, IsInventory = true, Group = "sea" },
  { Name = "hook", IsVisible = true, IsActive = true, Group = "sea" },
  { Name = "hook_rope", IsInventory = true },
  { Name = "door_room1", IsVisible = true, IsActive = true, Cursor = "door", OnUse = "go_room1" },
  -- The quay of demo_room2: the logbook starts its chapter; the gate asks its lock wheel.
  { Name = "logbook", IsVisible = true, IsActive = true, Cursor = "hand",
    OnUse = "start_quay_chapter" },
  { Name = "iron_gate", IsVisible = true, IsActive = true, Cursor = "door",
    HintID = "DEFAULT_COMBINE_FAILED", OnUse = "try_iron_gate" },
  -- A purse on the table of demo_room: opening it rewards two coins through the reward panel.
  { Name = "purse", IsVisible = true, IsActive = true, Cursor = "hand", OnUse = "open_purse" },
  -- Items with states (infos/itemstates.lua): a click opens and shuts the drawer, the dial
  -- turns under the cursor, the jar slides and rattles, a click pulls the lever.
  { Name = "drawer", IsVisible = true, IsActive = true, Cursor = "hand",
    State = "drawer_closed" },
  { Name = "dial", IsVisible = true, IsActive = true, Cursor = "hand", State = "dial" },
  { Name = "jar", IsVisible = true, IsActive = true, Cursor = "hand", State = "jar" },
  { Name = "lever", IsVisible = true, IsActive = true, Cursor = "hand", State = "lever_up" },
}
