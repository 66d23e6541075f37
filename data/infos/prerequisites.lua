-- The demo's item prerequisites: the chest takes clicks only while the key is held.
Prerequisites = {
  { Item = "chest", MouseItem = "key", FailTooltip = "TIP_CHEST_LOCKED",
    FailAction = "door_locked" },
}
