-- Sounds bound to the events of items, groups, rooms and named events. A variant reads
-- "[condition:]sound[[type]]"; the last variant whose keywords hold wins.
Sounds = {
  { Name = "key", OnPickup = "KEY_USED:button_rollover[sting], button_press" },
  -- A record stops the fall back to the generic sounds for all its events: the group's finds
  -- name the chime themselves.
  { Name = "buttons", Type = "group", OnPickup = "button_rollover", OnCorrect = "item_found" },
  -- The room's campfire is its ambience (infos/ambientsfx.lua); entering plays a whoosh.
  { Name = "demo_room", Type = "room", OnEnter = "screen_transition" },
  { Name = "hint_use", Type = "event", OnActivate = "screen_transition" },
  { Name = "swap_", FromIdx = 1, ToIdx = 3, OnUse = "button_press" },
  { Name = "rope", OnPickup = "button_press" },
  -- Every thing found or served without a sound of its own chimes; every wrong pick buzzes.
  { Name = "GENERIC_ITEM_CORRECT", Type = "event", OnActivate = "item_found" },
  { Name = "GENERIC_ITEM_WRONG", Type = "event", OnActivate = "wrong_pick" },
  -- Each Simon-says lamp sounds its own note as it lights or is clicked.
  { Name = "simon_red", OnCorrect = "note_1" },
  { Name = "simon_green", OnCorrect = "note_2" },
  { Name = "simon_blue", OnCorrect = "note_3" },
  { Name = "simon_yellow", OnCorrect = "note_4" },
  -- Every minigame without a sound of its own: a finished board or table chimes.
  { Name = "GENERIC_MINIGAME_COMPLETE", Type = "event", OnActivate = "board_solved" },
}
