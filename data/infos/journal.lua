-- The demo's journal: entries by ID, each with one or more pages.
Journal = {
  { ID = "harbour", Type = "story", Group = "chapter1", Title = "JOURNAL_HARBOUR",
    Body = "JOURNAL_HARBOUR_TEXT", Image = "rooms/wall_map.png", Layout = "journal_text" },
  { ID = "harbour", Title = "JOURNAL_HARBOUR_2", Body = "JOURNAL_HARBOUR_TEXT_2",
    Layout = "journal_picture", Caption = "JOURNAL_HARBOUR_CAPTION" },
  { ID = "key", Type = "clue", Group = "chapter1", Title = "JOURNAL_KEY", Body = "JOURNAL_KEY_TEXT",
    Layout = "journal_text" },
}
