-- The demo's item groups with the texts the panels show: Plural is a text key whose %PARAM%
-- takes the count left; Singular and Zero are shown as written.
Groups = {
  { Name = "buttons", Description = "GROUP_BUTTONS", Singular = "1 button",
    Plural = "GROUP_BUTTONS_MANY", Zero = "0 buttons" },
  { Name = "kitchen", Description = "GROUP_KITCHEN", Singular = "1 kitchen thing",
    Plural = "GROUP_KITCHEN_MANY", Zero = "0 kitchen things" },
  { Name = "sea", Description = "GROUP_SEA" },
  -- The feather and the ribbon: soft, not lamps (the rooms' lamps are on no list).
  { Name = "soft", Description = "GROUP_SOFT", Singular = "1 soft thing",
    Plural = "GROUP_SOFT_MANY", Zero = "0 soft things" },
  { Name = "metal", Description = "GROUP_METAL" },
  { Name = "toys", Description = "GROUP_TOYS" },
  { Name = "cards", Description = "GROUP_CARDS" },
}
