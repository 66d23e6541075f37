-- A chapter's name is shown as its title: a key the language file lacks.
Chapters = { { Name = "PROBE_CHAPTER", Desc = "A chapter's text, shown as written." } }
