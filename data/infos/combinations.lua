-- The demo's combinations: the key opens the chest, the rope goes on the hook.
Combinations = {
  { ItemA = "key", ItemB = "chest", Result = "coins", DeleteA = true, Prerequisite = "KEY_FOUND",
    RequisiteString = "TIP_NEED_KEY", PlayEffect = "sparkle", Action = "open_chest" },
  { ItemA = "rope", ItemB = "hook", Result = "hook_rope", DeleteA = true, DeleteB = true,
    KeepResultOnCursor = true },
}
