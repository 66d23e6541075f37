-- A table field and an action message, each a key the language file lacks; a sentence needs none.
Probe = { { Name = "a", Title = "PROBE_TABLE_KEY", Desc = "A sentence, shown as written." } }
Actions = { { Name = "b", Action = "SHOW_HINT", Var1 = "PROBE_ACTION_KEY" } }
