-- What offered items make together.
Recipe = {
  { Name = "batter", Item1 = "Flour, Egg", Result = "batter_bowl", ResultTarget = "bowl",
    ResultAction = "SHOW(batter_bowl)", UndoAction = "HIDE(batter_bowl)", UndoTarget = "bowl" },
  { Name = "batter", Item1 = "Flour, Egg", Item2 = "Milk", Result = "pancake_bowl",
    ResultTarget = "bowl" },
}
