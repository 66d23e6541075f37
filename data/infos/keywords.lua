-- Keywords with a level or kept for all profiles. A keyword not listed here is the player's own.
-- Level: 0 or more takes part in the keyword level mark; Global: kept in the global set.
Keywords = {
  { Name = "INTRO_SEEN", Global = true },
  { Name = "DOOR_OPEN", Level = 1 },
  -- Each player adopts a dog of their own and is welcomed to the shop once.
  { Name = "DOG_ADOPTED" },
  { Name = "NOTIFIED_DOG_ADOPTED" },
  -- Each player meets the framework tutorial once.
  { Name = "TUTORIAL_MET" },
}
