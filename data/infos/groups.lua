-- The demo's item groups with the texts the panels show.
Groups = {
  { Name = "buttons", Description = "GROUP_BUTTONS", Singular = "GROUP_BUTTONS_ONE",
    Plural = "GROUP_BUTTONS_MANY", Zero = "GROUP_BUTTONS_NONE" },
  { Name = "kitchen", Description = "GROUP_KITCHEN" },
  { Name = "sea", Description = "GROUP_SEA" },
  { Name = "light", Description = "GROUP_LIGHT" },
  { Name = "metal", Description = "GROUP_METAL" },
  { Name = "toys", Description = "GROUP_TOYS" },
}
