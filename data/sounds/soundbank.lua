-- The demo's sound bank: bank names with their sample files; records of one name are
-- variants picked at random.
SoundBank = {
   { Name = "button_press", Filename = "sounds/button_press.wav", SoundBias = 1.0 },
   { Name = "button_rollover", Filename = "sounds/button_rollover.wav", SoundBias = 0.9,
     PitchRand = 0.05 },
   -- The widgets' hover sound goes by this name.
   { Name = "BUTTON_OVER", Filename = "sounds/button_rollover.wav", SoundBias = 0.7,
     PitchRand = 0.05 },
   { Name = "screen_transition", Filename = "sounds/screen_transition.wav", SoundBias = 1.0 },
   -- A board or a table finished.
   { Name = "board_solved", Filename = "sounds/board_solved.wav", SoundBias = 1.0 },
   -- A thing found or served, a wrong pick, money paid.
   { Name = "item_found", Filename = "sounds/item_found.wav", SoundBias = 1.0 },
   -- The buzz's sample is 8.5 dB above the chime's: played lower, a wrong pick is heard as
   -- loud as a find.
   { Name = "wrong_pick", Filename = "sounds/wrong_pick.wav", SoundBias = 0.4 },
   { Name = "cash_register", Filename = "sounds/cash_register.wav", SoundBias = 1.0 },
   -- A letter typed into a text box (the engine's name for it).
   { Name = "textbox_new_text", Filename = "sounds/textbox_new_text.wav", SoundBias = 0.8 },
   -- A volume slider let go: the new level heard on a tone of its own.
   { Name = "sound_volume_changed", Filename = "sounds/sound_volume_changed.wav", SoundBias = 1.0 },
   -- The summary: its counters ticking up (a loop, infos/soundmap.lua) and each one done.
   { Name = "score_countup", Filename = "sounds/score_countup.wav", SoundBias = 0.7 },
   { Name = "summary_result", Filename = "sounds/summary_result.wav", SoundBias = 1.0 },
   -- The hint button: recharged, and pressed before it has.
   { Name = "hint_ready", Filename = "sounds/hint_ready.wav", SoundBias = 0.9 },
   { Name = "hint_notready", Filename = "sounds/hint_notready.wav", SoundBias = 1.0 },
   -- A thing put into the bar.
   { Name = "item_inventory_available", Filename = "sounds/item_inventory_available.wav",
     SoundBias = 0.9 },
   -- The shop's customers coming in and leaving.
   { Name = "customer_enter", Filename = "sounds/customer_enter.wav", SoundBias = 1.0 },
   { Name = "customer_leave", Filename = "sounds/customer_leave.wav", SoundBias = 1.0 },
   { Name = "campfire", Filename = "sounds/campfire.wav", SoundBias = 0.5 },
   -- The rooms' random ambience (infos/ambientsfx.lua): a gull, a bell buoy.
   { Name = "gull", Filename = "sounds/gull.wav", SoundBias = 0.6 },
   { Name = "buoy_bell", Filename = "sounds/buoy_bell.wav", SoundBias = 0.7 },
   { Name = "note_1", Filename = "sounds/note_1.wav", SoundBias = 1.0 },
   { Name = "note_2", Filename = "sounds/note_2.wav", SoundBias = 1.0 },
   { Name = "note_3", Filename = "sounds/note_3.wav", SoundBias = 1.0 },
   { Name = "note_4", Filename = "sounds/note_4.wav", SoundBias = 1.0 },
   { Name = "note_5", Filename = "sounds/note_5.wav", SoundBias = 1.0 },
}
