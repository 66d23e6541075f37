-- The demo's dialogs. Intro starts from the bell rope and the speaking tube of demo_room and
-- opens the harbour game; Outro ends demo_room2, its guide on the quay right of the crate.
DialogScene = {
  {
    Name = "Intro",
    Slot1 = "guide", Animation1 = "idle_blink", Priority1 = 0,
    TextBubble = "Welcome! Many small things hide in this room. Shall I tell you more?",
    OptionText1 = "Tell me more", OptionAction1 = "Intro2",
    OptionText2 = "Have you a coin for me?", OptionAction2 = "GIVE_COIN[action], IntroCoin",
    OptionText3 = "Maybe later", OptionAction3 = "_end",
  },
  {
    Name = "Intro2",
    Slot2 = "guide", Animation2 = "wave", Priority2 = 0,
    TextBubble = "Click what you find in the list. The Hint button helps when you are stuck.",
    OptionText1 = "Thanks!", OptionAction1 = "_end",
  },
  -- The answer to the coin, asked once or again: its only coin is the player's (it rings into
  -- the money once); the line under the bubble says whether it was given now or before.
  {
    Name = "IntroCoin",
    Slot1 = "guide", Animation1 = "wave", Priority1 = 0,
    TextBubble = "My only coin is yours: ten in your purse. Shall I tell you more?",
    OptionText1 = "Thanks!", OptionAction1 = "_end",
    OptionText2 = "Tell me more", OptionAction2 = "Intro2",
  },
  -- The workshop's logbook: the guide asks; the answer ends the dialog by its action.
  {
    Name = "Workbench",
    Slot1 = "guide", Animation1 = "idle_blink", Priority1 = 0,
    TextBubble = "The bench is humming. Shall I switch it off?",
    OptionText1 = "Switch it off", OptionAction1 = "ws_talk_end[action]",
  },
  {
    Name = "Outro",
    Slot3 = "guide", Animation3 = "wave",
    TextBubble = "You found everything. Well done!",
  },
}
