-- The tangram games: the level files are "tangram/" + File + ".lua" (later rounds add
-- "_002", "_003", ...).
TangramData = {
  { Name = "demo", File = "demo" },
}
