-- The demo's combinations: the key opens the chest and the door, the rope goes on the hook,
-- the dock's gangway reaches its door.
Combinations = {
  -- Only the shut chest takes the key: once open it is inactive, and a key laid on it reaches
  -- chest_opened, which combines with nothing ("The chest is open and empty.").
  { ItemA = "key", ItemB = "chest", Result = "coins", DeleteA = true, Prerequisite = "KEY_FOUND",
    RequisiteString = "TIP_NEED_KEY", PlayEffect = "sparkle", Action = "open_chest" },
  -- The key used on the locked door unlocks it and stays in its lock: it leaves the cursor
  -- and the bar, and the chest's lock then springs open to a click (chest_try). The unlocked
  -- door is inactive: a key laid on it reaches door_room2_open, which combines with nothing.
  { ItemA = "key", ItemB = "door_room2", DeleteA = true, Action = "door_key_used" },
  { ItemA = "rope", ItemB = "hook", Result = "hook_rope", DeleteA = true, DeleteB = true,
    KeepResultOnCursor = true },
  -- The dock's gangway laid to the empty doorway is used up, and the door shows in it.
  { ItemA = "rmm001_gangway001", ItemB = "rmm001_door001", DeleteA = true,
    Action = "rmm001_door_reached" },
}
