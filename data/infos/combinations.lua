-- The demo's combinations: the key opens the chest and the door, the rope goes on the hook.
Combinations = {
  { ItemA = "key", ItemB = "chest", Result = "coins", DeleteA = true, Prerequisite = "KEY_FOUND",
    RequisiteString = "TIP_NEED_KEY", PlayEffect = "sparkle", Action = "open_chest" },
  -- The key used on the locked door unlocks it and stays in its lock: it leaves the cursor
  -- and the bar, and the chest's lock then springs open to a click (chest_try).
  { ItemA = "key", ItemB = "door_room2", DeleteA = true, Action = "door_key_used" },
  { ItemA = "rope", ItemB = "hook", Result = "hook_rope", DeleteA = true, DeleteB = true,
    KeepResultOnCursor = true },
}
