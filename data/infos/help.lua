-- The demo's help pages, shown in this order (pictures drawn by tools/make_help_images.py).
Help = {
  { Title = "HELP_SEARCH", Text = "HELP_SEARCH_TEXT", Image = "help/help_search.png" },
  { Title = "HELP_INVENTORY", Text = "HELP_INVENTORY_TEXT", Image = "help/help_inventory.png" },
  { Title = "HELP_HINTS", Text = "HELP_HINTS_TEXT", Image = "help/help_hints.png" },
}
