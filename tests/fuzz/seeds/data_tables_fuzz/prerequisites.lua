Prerequisites = {
  { Item = "chest", MouseItem = "key", FailTooltip = "TIP_CHEST_LOCKED", FailAction = "door_locked" },
  { Item = "CHEST", Keyword = "A;B" },
  { Item = "", Inventory = "coin" },
  "skip",
  [6] = { Item = "door", Inventory = "key", Keyword = "X,Y/Z&W", ReturnFail = 1 },
}
