-- What offered items make together.
Recipe = {
  { Name = "batter", Item1 = "Flour, Egg", Result = "batter_bowl", ResultTarget = "bowl",
    ResultAction = "SHOW(batter_bowl)", UndoAction = "HIDE(batter_bowl)", UndoTarget = "bowl" },
  { Name = "batter", Item1 = "Flour, Egg", Item2 = "Milk", Result = "pancake_bowl",
    ResultTarget = "bowl" },
  -- The gallery tray: the cup and the shell picked together bring the bell; either put
  -- back hides it again.
  { Name = "gallery_tray", Item1 = "gt_cup, gt_shell", ResultTarget = "gt_bell",
    ResultAction = "SHOW_ITEM", UndoAction = "HIDE_ITEM" },
}
