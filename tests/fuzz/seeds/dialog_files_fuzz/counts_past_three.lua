DialogData = { OptionC = 5, SlotC = 4, Slot4 = { 1, 1 }, Slot1 = { 0.5, 0.5 } }
DialogScene = {
  { Name = "A", Slot1 = "x", Slot4 = "y", Type1 = "BIPED", OptionText1 = "1", OptionText4 = "4" },
  { Name = "a", OptionText1 = "" },
}
DialogAnim = {
  { Name = "x", Scene = "default", Enter = "fadein" },
  { Name = "x", Leave = "fadeout" },
  { Name = "x", Leave = "dropped" },
}
