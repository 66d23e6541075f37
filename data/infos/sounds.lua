-- Sounds bound to the events of items, groups, rooms and named events. A variant reads
-- "[condition:]sound[[type]]"; the last variant whose keywords hold wins.
Sounds = {
  { Name = "key", OnPickup = "KEY_USED:button_rollover[sting], button_press" },
  -- A group's record stands for its members in every event: found, the buttons chime as every
  -- other find does.
  { Name = "buttons", Type = "group", OnPickup = "button_rollover", OnCorrect = "item_found" },
  -- The room's campfire is its ambience (infos/ambientsfx.lua); entering plays a whoosh.
  { Name = "demo_room", Type = "room", OnEnter = "screen_transition" },
  { Name = "hint_use", Type = "event", OnActivate = "screen_transition" },
  { Name = "swap_", FromIdx = 1, ToIdx = 3, OnUse = "button_press" },
  { Name = "rope", OnPickup = "button_press" },
  -- Every thing found or served without a sound of its own chimes; every wrong pick buzzes.
  { Name = "GENERIC_ITEM_CORRECT", Type = "event", OnActivate = "item_found" },
  { Name = "GENERIC_ITEM_WRONG", Type = "event", OnActivate = "wrong_pick" },
  -- A thing given to the bar (a reward's coins as the popup shows them) and landing in it.
  { Name = "GENERIC_ITEM_INVENTORY", Type = "event", OnActivate = "item_inventory_available" },
  -- The travel map's controls click as buttons do: the flare that reveals the map and the
  -- nodes that start their game.
  { Name = "map001_flare", OnUse = "button_press" },
  { Name = "map001_harbour_current", OnUse = "button_press" },
  { Name = "map001_lighthouse_current", OnUse = "button_press" },
  { Name = "map001_floatplane_current", OnUse = "button_press" },
  { Name = "map001_market_current", OnUse = "button_press" },
  -- Each Simon-says lamp sounds its own note as it lights or is clicked; a wrong lamp buzzes
  -- (its record stands for every event of the lamp: without it a wrong lamp is silent).
  { Name = "simon_red", OnCorrect = "note_1", OnWrong = "wrong_pick" },
  { Name = "simon_green", OnCorrect = "note_2", OnWrong = "wrong_pick" },
  { Name = "simon_blue", OnCorrect = "note_3", OnWrong = "wrong_pick" },
  { Name = "simon_yellow", OnCorrect = "note_4", OnWrong = "wrong_pick" },
  -- A memory card turned face up clicks; a pair chimes, two different cards buzz.
  { Name = "cards", Type = "group", OnPickup = "button_press", OnCorrect = "item_found",
    OnWrong = "wrong_pick" },
  -- Every minigame without a sound of its own: a finished board or table chimes.
  { Name = "GENERIC_MINIGAME_COMPLETE", Type = "event", OnActivate = "board_solved" },
}
