-- The share of easy, medium and hard items a hidden-object list gets at each difficulty level.
Difficulty = {
  { Difficulty = "easy", easy = 0.6, medium = 0.3, hard = 0.1 },
  { Difficulty = "medium", easy = 0.3, medium = 0.5, hard = 0.2 },
  { Difficulty = "hard", easy = 0.1, medium = 0.4, hard = 0.5 },
  { Difficulty = "insane", easy = 0, medium = 0.3, hard = 0.7 },
}
