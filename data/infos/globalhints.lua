-- General hints, tried in order. They speak where a level's own search has nothing to show
-- (the harbour's desk close-up), so they send the player only after what the level holds:
-- never through a door or into a room no level opens.
GlobalHints = {
  { Hint = "Find the key.", Actions = "go_room1", ExcludeKeywords = "KEY_FOUND" },
  { Hint = "Open the chest.", IncludeKeywords = "KEY_FOUND", ExcludeKeywords = "KEY_USED" },
  { Hint = "The chest is open: look for the rest of the list.",
    IncludeKeywords = "KEY_USED" },
}
