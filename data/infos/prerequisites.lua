-- The demo's item prerequisites: the chest takes clicks only while the key is held; without
-- it, chest_try says whether it is open or locked (once open, the chest's clicks go to
-- chest_opened instead).
Prerequisites = {
  { Item = "chest", MouseItem = "key", FailAction = "chest_try" },
}
