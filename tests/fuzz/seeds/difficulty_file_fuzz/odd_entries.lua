Difficulty = { { Difficulty = "HARD", easy = 1, medium = 1, hard = 2 }, { Difficulty = "x", easy = -3 }, 7, { Difficulty = "" } }
