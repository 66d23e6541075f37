-- The panel every dialog uses: a text bubble, three option buttons under it with a label
-- each, and three places where characters stand (bottom centre, screen units). The characters
-- are drawn above the game screen's bar and the inventory bar, so they stand on the bars' top
-- edge, not in front of them. The third stands right of the lighthouse's crate, clear of the
-- quay's camp fire, which the first place would put a speaker in.
DialogData = {
  Panel = "dialog",
  TextBubble = "bubble",
  OptionBubble = "",
  UIAnimation = "default",
  OptionType = "widget",
  OptionWidget = "option",
  OptionC = 3,
  SlotC = 3,
  Slot1 = { 0.22, 0.855 },
  Slot2 = { 0.78, 0.855 },
  Slot3 = { 0.83, 0.855 },
  HideOptions = true,
  DisableUIHide = false,
  ClickAnywhere = false,
  ResizeBubble = true,
}
