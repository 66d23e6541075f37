-- The demo's item prerequisites: the chest takes clicks only while the key is held; without
-- it, chest_try says whether it is locked.
Prerequisites = {
  { Item = "chest", MouseItem = "key", FailAction = "chest_try" },
}
