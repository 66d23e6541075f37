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
  { Name = "key", IsVisible = true, IsActive = true, IsInventory = true, OnPickup = "key_taken",
    FlyInFX = "fade", Tooltip = "TIP_KEY", CombineFailed = "TIP_KEY_FAILED",
    IconOffsetX = 8, IconOffsetY = 8, Group = "metal" },
  { Name = "chest", IsVisible = true, IsActive = true, CombineFailed = "TIP_CHEST_LOCKED",
    Connections = "chest_lid, chest_lock" },
  { Name = "chest_lid", IsVisible = true, IsActive = false },
  { Name = "chest_lock", IsVisible = true, IsActive = false },
  { Name = "coins", IsInventory = true, MaxQuantity = 5, ReuseQuantity = 1, Group = "metal" },
  { Name = "lamp", IsVisible = true, IsActive = true, IsGlowing = true, ShowHint = true,
    HintFX = "hint_glow", SparkleFX = "sparkle", Priority = 2, OnUse = "lamp_toggle",
    Cursor = "hand", Keyword_Hint = "LAMP_LIT", Keyword_Unhint = "LAMP_OUT" },
  { Name = "door_room2", IsVisible = true, IsActive = true, Cursor = "door",
    OnUse = "go_room2", Keyword_Active = "KEY_USED" },
  { Name = "door_puzzlehall", IsVisible = true, IsActive = true, Cursor = "door",
    OnUse = "go_puzzlehall" },
  { Name = "television", IsVisible = true, IsActive = true, IconType = "video" },
  { Name = "guide", IsVisible = true, IsActive = true, IconType = "biped", ClickTolerance = 2 },
  -- Hidden objects of demo_room2.
  { Name = "anchor", IsVisible = true, IsActive = true, Group = "sea|metal" },
  { Name = "compass", IsVisible = true, IsActive = true, Group = "sea.metal" },
  { Name = "rope", IsVisible = true, IsActive = true, IsInventory = true, Group = "sea" },
  { Name = "hook", IsVisible = true, IsActive = true, Group = "sea" },
  { Name = "hook_rope", IsInventory = true },
  { Name = "door_room1", IsVisible = true, IsActive = true, Cursor = "door", OnUse = "go_room1" },
}
