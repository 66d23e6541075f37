-- General hints, tried in order.
GlobalHints = {
  { Hint = "Find the key.", Actions = "go_room1", ExcludeKeywords = "KEY_FOUND" },
  { Hint = "Open the chest.", IncludeKeywords = "KEY_FOUND", ExcludeKeywords = "KEY_USED" },
  { Hint = "Visit the second room.", Actions = "go_room2",
    IncludeKeywords = "KEY_USED" },
}
