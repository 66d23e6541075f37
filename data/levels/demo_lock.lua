-- The puzzle hall's safe dial: four faces; dial 2, turn back to 0, then forward to 3.
Combinations = {
  { Name = "safe_001", Positions = 4, Combination = { 2, 0, 3 }, StartIdx = 0 },
}
