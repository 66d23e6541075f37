-- Sounds bound to the events of items, groups, rooms and named events. A variant reads
-- "[condition:]sound[[type]]"; the last variant whose keywords hold wins.
Sounds = {
  { Name = "key", OnPickup = "KEY_USED:button_rollover[sting], button_press" },
  { Name = "buttons", Type = "group", OnPickup = "button_rollover" },
  { Name = "demo_room", Type = "room", OnEnter = "campfire", OnEnter_Type = "loop" },
  { Name = "hint_use", Type = "event", OnActivate = "screen_transition" },
  { Name = "swap_", FromIdx = 1, ToIdx = 3, OnUse = "button_press" },
  { Name = "rope", OnPickup = "button_press" },
  -- Every minigame without a sound of its own: a finished board or table chimes.
  { Name = "GENERIC_MINIGAME_COMPLETE", Type = "event", OnActivate = "board_solved" },
}
