-- The demo's help pages, shown in this order.
Help = {
  { Title = "HELP_SEARCH", Text = "HELP_SEARCH_TEXT", Image = "help_search" },
  { Title = "HELP_INVENTORY", Text = "HELP_INVENTORY_TEXT", Image = "help_inventory" },
  { Title = "HELP_HINTS", Text = "HELP_HINTS_TEXT" },
}
