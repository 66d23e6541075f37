-- The demo's named action lists: one element per step, steps of one name in order.
Actions = {
  { Name = "key_taken", Action = "ADD_KEYWORD", Var1 = "KEY_FOUND" },
  { Name = "open_chest", Action = "HIDE_ITEM", ItemID = "chest_lock" },
  { Name = "open_chest", Action = "ADD_KEYWORD", Var1 = "KEY_USED", Delay = 0.5 },
  { Name = "lamp_toggle", Action = "ADD_KEYWORD", Var1 = "LAMP_LIT" },
  { Name = "go_room2", Action = "GO_ROOM", Var1 = "demo_room2" },
  { Name = "go_room1", Action = "GO_ROOM", Var1 = "demo_room" },
  { Name = "go_puzzlehall", Action = "GO_ROOM", Var1 = "puzzlehall" },
  { Name = "demo_room_enter", Action = "ADD_KEYWORD", Var1 = "DEMO_ROOM_SEEN" },
  -- Snow falls over the demo room and its clouds drift.
  { Name = "demo_room_enter", Action = "ADD_ROOMFX", Var1 = "snow[demo_snow]" },
  { Name = "demo_room_enter", Action = "START_SCROLL", ItemID = "sky_clouds" },
  { Name = "clouds_again", Action = "RESET_SCROLL", ItemID = "sky_clouds" },
  { Name = "clouds_again", Action = "START_SCROLL", ItemID = "sky_clouds" },
  { Name = "demo_room2_load", Action = "ADD_KEYWORD", Var1 = "DEMO_ROOM2_SEEN" },
  -- Shows the open door at once; the keyword follows one second later.
  { Name = "open_door", Action = "SHOW_ITEM", ItemID = "door_open" },
  { Name = "open_door", Action = "SET_KEYWORD", Var1 = "DOOR_OPEN", Delay = 1.0 },
  -- Asks before leaving: Yes runs go_room2, No stays.
  { Name = "ask_leave", Action = "START_YESNO", Var1 = "Leave for the second room?",
    Var2 = "go_room2" },
  -- Plays the video intro over the room; the room then goes on.
  { Name = "play_intro", Action = "START_STORY", Var1 = "Intro[video]" },
  -- The key leaves the room for the inventory: its pickup sound, then it fades out.
  { Name = "take_key", Action = "ADD_INVENTORY" },
  { Name = "take_key", Action = "SET_KEYWORD", Var1 = "KEY_FOUND" },
  -- A locked door: once unlocked it leads on; else it asks the inventory for the key.
  { Name = "try_door", Action = "TEST_KEYWORD", Var1 = "DOOR_UNLOCKED", Var2 = "go_room2",
    Var3 = "door_check_key" },
  { Name = "door_check_key", Action = "TEST_INVENTORY", Var1 = "key", Var2 = "door_unlock",
    Var3 = "door_locked" },
  { Name = "door_unlock", Action = "REMOVE_INVENTORY", Var1 = "key" },
  { Name = "door_unlock", Action = "SET_KEYWORD", Var1 = "DOOR_UNLOCKED" },
  { Name = "door_unlock", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "door_locked", Action = "SHOW_HINT", Var1 = "3" },
  { Name = "door_locked", Action = "TRIGGER_SOUND", Var1 = "button_rollover" },
  -- The lamp glows for three seconds, shows its hint text and plays its hint effect.
  { Name = "lamp_hint", Action = "GLOW_ITEM", ItemID = "lamp", Var1 = "3" },
  { Name = "lamp_hint", Action = "SHOW_HINT", ItemID = "lamp", Var1 = "3" },
  { Name = "lamp_hint", Action = "HINT_ITEM", ItemID = "lamp" },
  -- The wall map starts the demo's chapter.
  { Name = "start_chapter1", Action = "START_CHAPTER", Var1 = "CHAPTER_1" },
  -- The logbook on the quay starts the quay's chapter.
  { Name = "start_quay_chapter", Action = "START_CHAPTER", Var1 = "The Quay" },
  -- The quay's gate opens (fades out) once its lock wheel stands upright; else it stays shut.
  { Name = "try_iron_gate", Action = "TEST_PUZZLE", Var1 = "gate_lock", Var2 = "iron_gate_open",
    Var3 = "iron_gate_locked" },
  -- The puzzle table's door: solved, it leads back to the hall; else a hint and a click.
  { Name = "try_puzzle_table_door", Action = "TEST_PUZZLE", Var1 = "demo_puzzle",
    Var2 = "puzzle_table_solved", Var3 = "puzzle_table_locked" },
  { Name = "puzzle_table_solved", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "puzzle_table_solved", Action = "GO_ROOM", Var1 = "puzzlehall" },
  { Name = "puzzle_table_locked", Action = "SHOW_HINT", Var1 = "3" },
  { Name = "puzzle_table_locked", Action = "TRIGGER_SOUND", Var1 = "button_rollover" },
  { Name = "go_puzzle_table", Action = "GO_ROOM", Var1 = "puzzle_table" },
  { Name = "iron_gate_open", Action = "HIDE_ITEM", ItemID = "iron_gate" },
  { Name = "iron_gate_open", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "iron_gate_locked", Action = "SHOW_HINT", Var1 = "3" },
  { Name = "iron_gate_locked", Action = "TRIGGER_SOUND", Var1 = "button_rollover" },
  -- The weathervane turns the wind: a list aimed at this room, which is loaded, so it runs at
  -- once; the snow stops and a line says so for a minute.
  { Name = "turn_vane", Action = "ROOM_ACTION", Var1 = "demo_room", Var2 = "snow_stops" },
  { Name = "snow_stops", Action = "REMOVE_ROOMFX", Var1 = "snow" },
  { Name = "snow_stops", Action = "SET_TOOLTIP", Var1 = "The wind turns: the snow stops.",
    Var2 = "60" },
  -- The picture frame clears the line and fades into the quay's story; back in the room a
  -- line tells it.
  { Name = "frame_story", Action = "CLEAR_TOOLTIP" },
  { Name = "frame_story", Action = "START_STORY_FADE", Var1 = "Quay", Var2 = "frame_story_over" },
  { Name = "frame_story_over", Action = "SET_TOOLTIP",
    Var1 = "The story fades back into the room.", Var2 = "60" },
  -- The speaking tube calls the guide into the dialog Intro: it leaves the room while it talks.
  { Name = "call_guide", Action = "START_DIALOG_HIDE", ItemID = "guide", Var1 = "Intro" },
  -- The harbour chart starts the lighthouse chapter, which leads to the second room.
  { Name = "start_lighthouse_chapter", Action = "START_CHAPTER", Var1 = "The Lighthouse" },
  -- The guide's dialog: the player hands over a coin.
  { Name = "GIVE_COIN", Action = "ADD_KEYWORD", Var1 = "COIN_GIVEN" },
  -- The purse: two coins through the reward panel, then the purse is gone.
  { Name = "open_purse", Action = "ADD_REWARD", Var1 = "coins", Var2 = "2",
    Var3 = "A purse full of coins!" },
  { Name = "open_purse", Action = "DELETE_ITEM", ItemID = "purse" },
  -- Item states: the drawer's click when it stands open, the dial's turn, the jar's rattle
  -- and the lever that, once pulled, stays down.
  { Name = "drawer_opened", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "dial_turned", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "jar_shaken", Action = "TRIGGER_SOUND", Var1 = "hint_ready", Var2 = "event" },
  { Name = "lever_pulled", Action = "SET_KEYWORD", Var1 = "LEVER_PULLED" },
  -- Opens the drawer as its click does (for scripts and the console).
  { Name = "open_drawer", Action = "SET_STATE", ItemID = "drawer", Var1 = "drawer_open" },
  -- A Simon-says lamp shows itself: it glows for a second.
  { Name = "DEMO_GLOW", Action = "GLOW_ITEM", Var1 = "1" },
  -- The shop's welcome gift: money for the first piece of furniture.
  { Name = "shop_welcome_gift", Action = "ADD_MONEY", Var1 = "500" },
  -- The library: the way in and its effects. The calendar's sheet turns over to the next.
  { Name = "go_library", Action = "GO_ROOM", Var1 = "library" },
  { Name = "turn_calendar", Action = "ADD_ROOMFX",
    Var1 = "pageflip[calendar,library/calendar_2.png]" },
  -- The lantern lights the dark room around the mouse for three seconds.
  { Name = "lantern_light", Action = "ADD_ROOMFX", Var1 = "lighting[decals/spr_glow_007.png]" },
  { Name = "lantern_light", Action = "REMOVE_ROOMFX", Var1 = "lighting", Delay = 3.0 },
  -- The trapdoor: the cellar's complex light; a candle lit; the shutters end it.
  { Name = "cellar_dark", Action = "COMPLEX_LIGHT", Var1 = "cellar" },
  { Name = "light_candle", Action = "SET_KEYWORD", Var1 = "LIBRARY_CANDLE" },
  { Name = "open_shutters", Action = "SET_KEYWORD", Var1 = "CELLAR_LIT" },
  -- The reading glasses blur the room (its items stand still while it is blurred) until their
  -- case takes them off.
  { Name = "glasses_on", Action = "ADD_ROOMFX", Var1 = "blur[3]" },
  { Name = "glasses_off", Action = "REMOVE_ROOMFX", Var1 = "blur" },
  -- The library's mouse squeaks when clicked and is gone behind the books.
  { Name = "mouse_squeak", Action = "TRIGGER_SOUND", Var1 = "button_rollover" },
  { Name = "mouse_squeak", Action = "HIDE_ITEM", ItemID = "library_mouse" },
}
