-- The journal's goals.
Goals = {
  { GroupName = "GOALS_ROOM", Name = "GOAL_FIND_KEY", Difficulty = "easy",
    IncludeKeywords = "key_found", ExcludeKeywords = "chest_open" },
  { GroupName = "GOALS_ROOM", Name = "GOAL_OPEN_CHEST", Difficulty = "medium",
    IncludeKeywords = "chest_open" },
  { GroupName = "GOALS_PUZZLES", Name = "GOAL_SOLVE_BOX", Difficulty = "hard",
    IncludeKeywords = "puzzle_box_solved" },
}
