-- The demo's named action lists: one element per step, steps of one name in order.
Actions = {
  { Name = "key_taken", Action = "SET_KEYWORD", Var1 = "KEY_FOUND" },
  { Name = "open_chest", Action = "HIDE_ITEM", ItemID = "chest_lock" },
  -- At once: from the next frame on the chest is open (its clicks and keys reach chest_opened).
  { Name = "open_chest", Action = "SET_KEYWORD", Var1 = "KEY_USED" },
  { Name = "lamp_toggle", Action = "SET_KEYWORD", Var1 = "LAMP_LIT" },
  { Name = "go_room2", Action = "GO_ROOM", Var1 = "demo_room2" },
  { Name = "go_room1", Action = "GO_ROOM", Var1 = "demo_room" },
  { Name = "go_puzzlehall", Action = "GO_ROOM", Var1 = "puzzlehall" },
  { Name = "demo_room_enter", Action = "SET_KEYWORD", Var1 = "DEMO_ROOM_SEEN" },
  -- Snow falls over the demo room and its clouds drift.
  { Name = "demo_room_enter", Action = "ADD_ROOMFX", Var1 = "snow[demo_snow]" },
  { Name = "demo_room_enter", Action = "START_SCROLL", ItemID = "sky_clouds" },
  { Name = "clouds_again", Action = "RESET_SCROLL", ItemID = "sky_clouds" },
  { Name = "clouds_again", Action = "START_SCROLL", ItemID = "sky_clouds" },
  { Name = "demo_room2_load", Action = "SET_KEYWORD", Var1 = "DEMO_ROOM2_SEEN" },
  -- Shows the open door at once; the keyword follows one second later.
  { Name = "open_door", Action = "SHOW_ITEM", ItemID = "door_open" },
  { Name = "open_door", Action = "SET_KEYWORD", Var1 = "DOOR_OPEN", Delay = 1.0 },
  -- Asks before leaving: Yes runs go_room2, No stays.
  { Name = "ask_leave", Action = "START_YESNO", Var1 = "Leave for the second room?",
    Var2 = "go_room2" },
  -- The television's cabinet: the screen shows a news flash once (the room held still while
  -- it plays), then the programme comes back.
  { Name = "tv_news", Action = "SET_ANIMATION", ItemID = "television", Var1 = "demo_tv_news" },
  -- Plays the video intro over the room; the room then goes on.
  { Name = "play_intro", Action = "START_STORY", Var1 = "Intro[video]" },
  -- The key leaves the room for the inventory: its pickup sound, then it fades out.
  { Name = "take_key", Action = "ADD_INVENTORY" },
  { Name = "take_key", Action = "SET_KEYWORD", Var1 = "KEY_FOUND" },
  -- A locked door: once unlocked it leads on. The key in the bar unlocks it (a click, a sound
  -- and a line; the next click goes through) and stays there for the chest; a key already
  -- spent on the chest has unlocked it too, so no order of the two ever leaves the way shut.
  -- The line says what did it: the key turning only while the player has one.
  { Name = "try_door", Action = "TEST_KEYWORD", Var1 = "DOOR_UNLOCKED", Var2 = "go_room2",
    Var3 = "door_check_key" },
  { Name = "door_check_key", Action = "TEST_INVENTORY", Var1 = "key",
    Var2 = "door_unlock, door_unlocked_line", Var3 = "door_check_used" },
  { Name = "door_check_used", Action = "TEST_KEYWORD", Var1 = "KEY_USED",
    Var2 = "door_unlock, door_sprung_line", Var3 = "door_locked" },
  { Name = "door_unlock", Action = "SET_KEYWORD", Var1 = "DOOR_UNLOCKED" },
  { Name = "door_unlock", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "door_unlocked_line", Action = "SET_TOOLTIP",
    Var1 = "The key has turned: the door is open.", Var2 = "4", Var3 = "1" },
  { Name = "door_sprung_line", Action = "SET_TOOLTIP",
    Var1 = "The chest's lock has freed the door: it is open.", Var2 = "4", Var3 = "1" },
  { Name = "door_key_used", Action = "SET_KEYWORD", Var1 = "DOOR_UNLOCKED" },
  { Name = "door_key_used", Action = "SET_KEYWORD", Var1 = "KEY_IN_DOOR" },
  { Name = "door_key_used", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "door_key_used", Action = "SET_TOOLTIP",
    Var1 = "The key has turned: the door is open.", Var2 = "4", Var3 = "1" },
  -- The chest clicked without the key on the cursor: an open chest says so; a key left in the
  -- door's lock has sprung the shut chest's lock too (no order of door and chest leaves the
  -- coins shut away); else the chest stays locked.
  { Name = "chest_try", Action = "TEST_KEYWORD", Var1 = "KEY_USED", Var2 = "chest_open_line",
    Var3 = "chest_shut" },
  { Name = "chest_shut", Action = "TEST_KEYWORD", Var1 = "KEY_IN_DOOR", Var2 = "chest_spring",
    Var3 = "chest_locked" },
  { Name = "chest_spring", Action = "HIDE_ITEM", ItemID = "chest_lock" },
  { Name = "chest_spring", Action = "SET_KEYWORD", Var1 = "KEY_USED" },
  { Name = "chest_spring", Action = "ADD_INVENTORY_INSTANT", Var1 = "coins" },
  { Name = "chest_spring", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "chest_locked", Action = "SET_TOOLTIP", Var1 = "TIP_CHEST_LOCKED", Var2 = "4",
    Var3 = "0" },
  { Name = "chest_locked", Action = "SHOW_HINT", Var1 = "3" },
  { Name = "chest_locked", Action = "TRIGGER_SOUND", Var1 = "button_rollover" },
  -- The open chest clicked: it is open and holds nothing more.
  { Name = "chest_open_line", Action = "SET_TOOLTIP", Var1 = "TIP_CHEST_OPEN", Var2 = "4",
    Var3 = "0" },
  { Name = "door_locked", Action = "SHOW_HINT", Var1 = "3" },
  { Name = "door_locked", Action = "TRIGGER_SOUND", Var1 = "button_rollover" },
  -- The lamp glows for three seconds, shows its hint text and plays its hint effect.
  { Name = "lamp_hint", Action = "GLOW_ITEM", ItemID = "lamp", Var1 = "3" },
  { Name = "lamp_hint", Action = "SHOW_HINT", ItemID = "lamp", Var1 = "3" },
  { Name = "lamp_hint", Action = "HINT_ITEM", ItemID = "lamp" },
  -- The toy box sparkles along its edges as it opens the search by pairs; a spark flies
  -- off the sewing tin as it opens the search by groups; the whistle's picture swells and
  -- fades as the guide's walk starts over the whole screen.
  { Name = "open_pairs", Action = "CREATE_EFFECT", Var1 = "edge_sparkle", Var3 = "1" },
  { Name = "open_pairs", Action = "START_MINIGAME", Var1 = "demo_pairs" },
  { Name = "open_groups", Action = "CREATE_EFFECT", Var1 = "flyin", Var3 = "1" },
  { Name = "open_groups", Action = "START_MINIGAME", Var1 = "demo_groups" },
  { Name = "blow_whistle", Action = "CREATE_EFFECT", Var1 = "fade_image", Var3 = "1" },
  { Name = "blow_whistle", Action = "START_CUTSCENE", Var1 = "demo_walk", Var2 = "1" },
  -- The lantern: darkness with a light that follows the pointer, and back.
  { Name = "dark_on", Action = "ADD_ROOMFX", Var1 = "alphagrid[rad[0.15],fallout[0.1]]" },
  { Name = "dark_on", Action = "HIDE_ITEM", ItemID = "dark_lantern", Var1 = "0.1" },
  { Name = "dark_on", Action = "SHOW_ITEM", ItemID = "dark_lantern_lit", Var1 = "0.1" },
  { Name = "dark_off", Action = "REMOVE_ROOMFX", Var1 = "alphagrid" },
  { Name = "dark_off", Action = "HIDE_ITEM", ItemID = "dark_lantern_lit", Var1 = "0.1" },
  { Name = "dark_off", Action = "SHOW_ITEM", ItemID = "dark_lantern", Var1 = "0.1" },
  -- The map's banner drops to its place and bursts into sparks there.
  { Name = "banner_drop", Action = "CREATE_EFFECT", ItemID = "map001_banner",
    Var1 = "mapbanner_fx", Var3 = "1" },
  -- The wall map hands over what the demo's chapter expects the player to hold (the key and the
  -- rope, its keywords set), then starts the chapter. The key it hands over is the table's: it
  -- counts as found as taking it does (the table's key goes, the chest takes this one), so no
  -- order of chapter, table, chest and door shuts the chest for good. There is one key: once
  -- it has opened the chest or stays in the door's lock, none is handed over again (it would
  -- open nothing). What the player already holds is not handed over again.
  { Name = "chapter1_key", Action = "TEST_INVENTORY", Var1 = "key",
    Var3 = "chapter1_key_unused" },
  { Name = "chapter1_key", Action = "SET_KEYWORD", Var1 = "KEY_FOUND" },
  { Name = "chapter1_key_unused", Action = "TEST_KEYWORD", Var1 = "KEY_USED",
    Var3 = "chapter1_key_not_in_door" },
  { Name = "chapter1_key_not_in_door", Action = "TEST_KEYWORD", Var1 = "KEY_IN_DOOR",
    Var3 = "chapter1_key_give" },
  { Name = "chapter1_key_give", Action = "ADD_INVENTORY_INSTANT", Var1 = "key" },
  { Name = "chapter1_rope", Action = "TEST_INVENTORY", Var1 = "rope",
    Var3 = "chapter1_rope_give" },
  { Name = "chapter1_rope_give", Action = "ADD_INVENTORY_INSTANT", Var1 = "rope" },
  { Name = "chapter1_begun", Action = "SET_KEYWORD", Var1 = "chapter1_started" },
  { Name = "start_chapter1", Action = "START_CHAPTER", Var1 = "CHAPTER_1" },
  -- The logbook on the quay starts the quay's chapter.
  { Name = "start_quay_chapter", Action = "START_CHAPTER", Var1 = "The Quay" },
  -- The quay's gate opens (fades out) once its lock wheel stands upright; else it stays shut.
  { Name = "try_iron_gate", Action = "TEST_PUZZLE", Var1 = "gate_lock", Var2 = "iron_gate_open",
    Var3 = "iron_gate_locked" },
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
    Var1 = "The story fades back into the room.", Var2 = "5" },
  -- The speaking tube and the bell rope call the guide into the dialog Intro: it leaves the
  -- room while it talks.
  { Name = "call_guide", Action = "START_DIALOG_HIDE", ItemID = "guide", Var1 = "Intro" },
  -- The flag mast, in the game being played: the harbour's flag flies in the harbour game; the
  -- dock's pennant flies in every game but the dock shop's. Outside a game it hoists nothing.
  { Name = "hoist_flags", Action = "TEST_GAME", Var1 = "demo_room", Var2 = "harbour_flag_up" },
  { Name = "hoist_flags", Action = "TEST_GAME", Var1 = "rmm001", Var3 = "dock_pennant_up" },
  { Name = "harbour_flag_up", Action = "SHOW_ITEM", ItemID = "harbour_flag", Var1 = "0.25" },
  { Name = "dock_pennant_up", Action = "SHOW_ITEM", ItemID = "dock_pennant", Var1 = "0.25" },
  -- The dock's gangway laid to the doorway: the door shows in it.
  { Name = "rmm001_door_reached", Action = "SHOW_ITEM", ItemID = "rmm001_door002" },
  -- The harbour chart starts the lighthouse chapter, which leads to the second room.
  { Name = "start_lighthouse_chapter", Action = "START_CHAPTER", Var1 = "The Lighthouse" },
  -- The guide's dialog: asked for a coin, the guide pays ten once; asked again it says so.
  { Name = "GIVE_COIN", Action = "TEST_KEYWORD", Var1 = "COIN_GIVEN", Var2 = "coin_given_before",
    Var3 = "coin_give" },
  { Name = "coin_give", Action = "ADD_MONEY", Var1 = "10" },
  { Name = "coin_give", Action = "SET_KEYWORD", Var1 = "COIN_GIVEN" },
  { Name = "coin_give", Action = "SET_TOOLTIP", Var1 = "The guide gives you a coin: 10 more.",
    Var2 = "6" },
  { Name = "coin_given_before", Action = "SET_TOOLTIP",
    Var1 = "The guide has given you its only coin.", Var2 = "6" },
  -- The purse: two coins through the reward panel, then the purse is gone.
  { Name = "open_purse", Action = "ADD_REWARD", Var1 = "coins", Var2 = "2",
    Var3 = "A purse full of coins!" },
  { Name = "open_purse", Action = "DELETE_ITEM", ItemID = "purse" },
  -- Item states: the drawer's click when it stands open, the dial's turn, the jar's rattle
  -- and the lever that, once pulled, stays down.
  { Name = "drawer_opened", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  -- The sign over the table asks for the drawer to be opened only while it is shut: its two
  -- texts change places quickly, one fading out, then the other in.
  { Name = "drawer_opened", Action = "HIDE_ITEM", ItemID = "sign", Var1 = "0.3" },
  { Name = "drawer_opened", Action = "SHOW_ITEM", ItemID = "sign_open", Var1 = "0.3" },
  { Name = "drawer_shut", Action = "HIDE_ITEM", ItemID = "sign_open", Var1 = "0.3" },
  { Name = "drawer_shut", Action = "SHOW_ITEM", ItemID = "sign", Var1 = "0.3" },
  { Name = "dial_turned", Action = "TRIGGER_SOUND", Var1 = "hint_use", Var2 = "event" },
  { Name = "jar_shaken", Action = "TRIGGER_SOUND", Var1 = "hint_ready", Var2 = "event" },
  { Name = "lever_pulled", Action = "SET_KEYWORD", Var1 = "LEVER_PULLED" },
  -- The pulled lever springs the drawer open.
  { Name = "lever_pulled", Action = "ROOM_ACTION", Var1 = "demo_room", Var2 = "open_drawer" },
  -- Opens the drawer as its click does (the lever's spring, scripts and the console).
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
  -- The workshop behind the puzzle hall (rooms/workshop.lua). Its door, and the check made on
  -- entering: in the harbour game the signal board lights lamp 10 (elsewhere it is no game).
  { Name = "go_workshop", Action = "GO_ROOM", Var1 = "workshop" },
  { Name = "workshop_enter", Action = "TEST_GAME", Var1 = "demo_room", Var2 = "ws_sig10_on" },
  -- The signal lamps.
  { Name = "ws_sig1_on", Action = "SHOW_ITEM", ItemID = "ws_sig1", Var1 = "0.25" },
  { Name = "ws_sig2_on", Action = "SHOW_ITEM", ItemID = "ws_sig2", Var1 = "0.25" },
  { Name = "ws_sig3_on", Action = "SHOW_ITEM", ItemID = "ws_sig3", Var1 = "0.25" },
  { Name = "ws_sig4_on", Action = "SHOW_ITEM", ItemID = "ws_sig4", Var1 = "0.25" },
  { Name = "ws_sig5_on", Action = "SHOW_ITEM", ItemID = "ws_sig5", Var1 = "0.25" },
  { Name = "ws_sig6_on", Action = "SHOW_ITEM", ItemID = "ws_sig6", Var1 = "0.25" },
  { Name = "ws_sig7_on", Action = "SHOW_ITEM", ItemID = "ws_sig7", Var1 = "0.25" },
  { Name = "ws_sig8_on", Action = "SHOW_ITEM", ItemID = "ws_sig8", Var1 = "0.25" },
  { Name = "ws_sig9_on", Action = "SHOW_ITEM", ItemID = "ws_sig9", Var1 = "0.25" },
  { Name = "ws_sig10_on", Action = "SHOW_ITEM", ItemID = "ws_sig10", Var1 = "0.25" },
  -- The bell: a keyword committed and one discarded; lamp 1 only when the first is set and
  -- the second is not.
  { Name = "ws_keywords", Action = "SET_KEYWORD", Var1 = "WS_GEAR", Var2 = "1", Var3 = "1" },
  { Name = "ws_keywords", Action = "COMMIT_KEYWORDS", Var1 = "1" },
  { Name = "ws_keywords", Action = "SET_KEYWORD", Var1 = "WS_DRAFT", Var2 = "1" },
  { Name = "ws_keywords", Action = "CLEAR_KEYWORDS" },
  { Name = "ws_keywords", Action = "TEST_KEYWORD_OR", Var1 = "WS_NONE, WS_GEAR",
    Var2 = "ws_keywords_2" },
  { Name = "ws_keywords_2", Action = "TEST_KEYWORD", Var1 = "WS_GEAR, WS_DRAFT",
    Var3 = "ws_sig1_on" },
  -- The crate: the hook is there and shown, a lamp is not shown, nothing is named ws_none;
  -- the valve is not right until it has turned open. Every answer right lights lamp 2.
  { Name = "ws_tests", Action = "TEST_ITEM", Var1 = "ws_hook", Var2 = "ws_tests_2" },
  { Name = "ws_tests_2", Action = "TEST_ITEM", Var1 = "ws_none", Var3 = "ws_tests_3" },
  { Name = "ws_tests_3", Action = "TEST_VISIBLE", Var1 = "ws_hook", Var2 = "ws_tests_4" },
  { Name = "ws_tests_4", Action = "TEST_VISIBLE", Var1 = "ws_sig10", Var3 = "ws_tests_5" },
  { Name = "ws_tests_5", Action = "TEST_STATE", Var1 = "ws_valve", Var3 = "ws_tests_6" },
  { Name = "ws_tests_6", Action = "SET_STATE", ItemID = "ws_valve", Var1 = "ws_valve_open" },
  { Name = "ws_tests_6", Action = "TEST_STATE", Var1 = "ws_valve", Var2 = "ws_sig2_on",
    Delay = 0.5 },
  -- The clock: the first guide waves and goes back to what it did (lamp 3 when the wave
  -- ends); the second waves in place of it (lamp 4).
  { Name = "ws_animate", Action = "SET_ANIMATION", ItemID = "ws_guide", Var1 = "wave",
    Var2 = "ws_sig3_on" },
  { Name = "ws_animate", Action = "CHANGE_ANIMATION", ItemID = "ws_guide2", Var1 = "wave",
    Var2 = "ws_sig4_on" },
  -- The anchor: the cart rolls 120 pixels down in a second, the weight hangs where the hook
  -- is, and the anchor shows the cursor that points up from now on.
  { Name = "ws_place", Action = "MOVE_ITEM", ItemID = "ws_cart", Var1 = "780", Var2 = "560",
    Var3 = "1" },
  { Name = "ws_place", Action = "PLACE_ITEM", ItemID = "ws_weight", Var1 = "ws_hook" },
  { Name = "ws_place", Action = "SET_CURSOR", ItemID = "ws_anchor", Var1 = "up" },
  -- The jar: the box shrinks away, the ball grows, the flag shows (sparkling, with its hint
  -- effect), one rag is hidden and the other killed; the hatch wakes up and may glow but is
  -- left out of hints; the jar itself glows for two seconds.
  { Name = "ws_looks", Action = "SHRINK_ITEM", ItemID = "ws_box", Var1 = "0.5" },
  { Name = "ws_looks", Action = "GROW_ITEM", ItemID = "ws_ball", Var1 = "0.5" },
  { Name = "ws_looks", Action = "SET_VISIBLE", ItemID = "ws_flag", Var1 = "1" },
  { Name = "ws_looks", Action = "ENABLE_SPARKLING", ItemID = "ws_flag", Var1 = "1" },
  { Name = "ws_looks", Action = "HINT_ITEM_TUTORIAL", ItemID = "ws_flag" },
  { Name = "ws_looks", Action = "SET_VISIBLE", ItemID = "ws_rag", Var1 = "0" },
  { Name = "ws_looks", Action = "KILL_ITEM", ItemID = "ws_rag2" },
  { Name = "ws_looks", Action = "SET_ACTIVE", ItemID = "ws_hatch", Var1 = "1" },
  { Name = "ws_looks", Action = "ENABLE_GLOWING", ItemID = "ws_hatch", Var1 = "1" },
  { Name = "ws_looks", Action = "ENABLE_HINTING", ItemID = "ws_hatch", Var1 = "0" },
  { Name = "ws_looks", Action = "DEMO_GLOW", Var1 = "2" },
  -- The key rack (after key_taken has marked the key found): the key goes into the bar at
  -- once, is tested there, is taken back for a while and is then missing from it; lamp 6 when
  -- all that held and the key counts as found. The cursor lets go of anything it held.
  { Name = "ws_inventory", Action = "ADD_INVENTORY_INSTANT", Var1 = "key" },
  { Name = "ws_inventory", Action = "TEST_INVENTORY", Var1 = "key", Var2 = "ws_inventory_2" },
  { Name = "ws_inventory_2", Action = "TEMP_REMOVE_INVENTORY", Var1 = "key" },
  { Name = "ws_inventory_2", Action = "TEST_INVENTORY", Var1 = "key", Var3 = "ws_inventory_3" },
  { Name = "ws_inventory_2", Action = "CLEAR_MOUSE", Var1 = "1" },
  { Name = "ws_inventory_3", Action = "TEST_KEYWORD", Var1 = "KEY_FOUND", Var2 = "ws_sig6_on" },
  -- The compass: one of three lists, each lighting lamp 7; then the survey's end, which
  -- asks nothing of the demo.
  { Name = "ws_chance", Action = "RANDOM_ACTION", Var1 = "ws_chance_a", Var2 = "ws_chance_b",
    Var3 = "ws_chance_c" },
  { Name = "ws_chance", Action = "END_SURVEY" },
  { Name = "ws_chance_a", Action = "SHOW_ITEM", ItemID = "ws_sig7", Var1 = "0.25" },
  { Name = "ws_chance_b", Action = "SHOW_ITEM", ItemID = "ws_sig7", Var1 = "0.5" },
  { Name = "ws_chance_c", Action = "SHOW_ITEM", ItemID = "ws_sig7", Var1 = "0.75" },
  -- The dial: sparks in front of it, and on the first slot of the inventory bar (the second
  -- with the tutorial's pointer, where a tutorial runs).
  { Name = "ws_effects", Action = "CREATE_EFFECT", Var1 = "hint", Var3 = "1" },
  { Name = "ws_effects", Action = "HINT_WIDGET", Var1 = "inventory", Var2 = "inv_slot1",
    Var3 = "hint" },
  { Name = "ws_effects", Action = "HINT_WIDGET_TUTORIAL", Var1 = "inventory",
    Var2 = "inv_slot2", Var3 = "hint" },
  -- The medal bench earns Tinkerer: a spare keyword set and dropped again, the gear counter
  -- set to one, up twice and down once, the stopwatch started and stopped, then its keyword.
  { Name = "ws_medal", Action = "SET_ACHIEV_KEYWORD", Var1 = "WS_SPARE_TRIG" },
  { Name = "ws_medal", Action = "SET_ACHIEV_COUNTER", Var1 = "WS_GEARS_TRIG", Var2 = "1" },
  { Name = "ws_medal", Action = "INC_ACHIEV_COUNTER", Var1 = "WS_GEARS_TRIG" },
  { Name = "ws_medal", Action = "INC_ACHIEV_COUNTER", Var1 = "WS_GEARS_TRIG" },
  { Name = "ws_medal", Action = "DEC_ACHIEV_COUNTER", Var1 = "WS_GEARS_TRIG" },
  { Name = "ws_medal", Action = "START_ACHIEV_TIMER", Var1 = "WS_CLOCK_TRIG" },
  { Name = "ws_medal", Action = "STOP_ACHIEV_TIMER", Var1 = "WS_CLOCK_TRIG" },
  { Name = "ws_medal", Action = "DROP_ACHIEV_KEYWORD", Var1 = "WS_SPARE_TRIG" },
  { Name = "ws_medal", Action = "SET_ACHIEV_KEYWORD", Var1 = "WS_TINKER_TRIG" },
  -- The horn: the engine's prompt box, a message under a name.
  { Name = "ws_prompt", Action = "START_PROMPT", Var1 = "The bench is ready.[Workshop]" },
  -- The logbook: the dialog Workbench, whose answer ends it by name; closing it lights
  -- lamp 9.
  { Name = "ws_talk", Action = "START_DIALOG", Var1 = "Workbench", Var2 = "ws_sig9_on" },
  { Name = "ws_talk_end", Action = "END_DIALOG", Var1 = "Workbench" },
  -- The cup: the tool drawer; its switch plate shuts it again, refuse clicks as it may.
  { Name = "ws_minigame", Action = "START_MINIGAME", Var1 = "ws_closeup" },
  { Name = "ws_drawer_shut", Action = "CLOSE_MINIGAME", Var1 = "ws_closeup", Var2 = "1" },
  -- The ribbon: a journal entry added, another shown.
  { Name = "ws_journal", Action = "ADD_JOURNAL", Var1 = "harbour" },
  { Name = "ws_journal", Action = "SHOW_JOURNAL", Var1 = "key" },
  -- The lever: the belt runs, and stops a second later; its end actions light lamp 8. A
  -- scroll item runs no actions of its own over time, so the lever waits and has the room
  -- stop it.
  { Name = "ws_belt", Action = "START_SCROLL", ItemID = "ws_belt" },
  { Name = "ws_belt", Action = "ROOM_ACTION", Var1 = "workshop", Var2 = "ws_belt_stop",
    Delay = 1.0 },
  { Name = "ws_belt_stop", Action = "STOP_SCROLL", ItemID = "ws_belt" },
  -- The feather: the shop's lamp as a trophy.
  { Name = "ws_trophy", Action = "SHOW_TROPHY", ItemID = "shop001_lamp" },
  -- The ticket: a bonus and a gift, then the harbour game.
  { Name = "ws_ticket", Action = "ADD_BONUS", Var1 = "250" },
  { Name = "ws_ticket", Action = "ADD_MONEY", Var1 = "50" },
  { Name = "ws_ticket", Action = "START_GAME", Var1 = "demo_room" },
  -- The puzzle gallery; its swaps' room opens with the whole picture put away.
  { Name = "go_gallery", Action = "GO_ROOM", Var1 = "gallery" },
  { Name = "gal_swap_open", Action = "HIDE_ITEM", ItemID = "swap_picture_whole" },
  -- The first time it opens, the swaps' room lays its pieces out of place, so the init swap
  -- (which plays the pieces where the room shows them) has a picture to mend even when it is
  -- the first board opened; later openings find the pieces as the last swap left them.
  { Name = "gal_swap_load", Action = "TEST_KEYWORD", Var1 = "GAL_SWAP_LAID_OUT",
    Var3 = "gal_swap_lay_out" },
  { Name = "gal_swap_lay_out", Action = "SET_KEYWORD", Var1 = "GAL_SWAP_LAID_OUT" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_001", Var1 = "swap_009" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_002", Var1 = "swap_004" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_003", Var1 = "swap_007" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_004", Var1 = "swap_002" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_005", Var1 = "swap_008" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_006", Var1 = "swap_001" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_007", Var1 = "swap_005" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_008", Var1 = "swap_003" },
  { Name = "gal_swap_lay_out", Action = "PLACE_ITEM", ItemID = "swap_009", Var1 = "swap_006" },
  -- The showroom lights every piece as the room opens.
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_default", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_glow", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_highlight", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_highlight_s", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_highlight_f", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_red", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_green", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_blue", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_rose", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_lime", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_yellow", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_ghost", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_ghost_r", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_ghost_g", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_ghost_b", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_float", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_sprite", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_throb", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_sparks", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_sparks_in", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse_r", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse_g", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse_b", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse_c", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse_m", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_pulse_y", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_outline", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_button", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_bob", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_dog", Var1 = "600" },
  { Name = "showroom_enter", Action = "GLOW_ITEM", ItemID = "sr_tv", Var1 = "600" },
  -- The showroom's compass lights the room round the pointer only, long enough to look round.
  { Name = "sr_lamp_on", Action = "ADD_ROOMFX", Var1 = "lightscene[decals/spr_glow_wide.png]" },
  { Name = "sr_lamp_on", Action = "REMOVE_ROOMFX", Var1 = "lightscene", Delay = 8.0 },
  -- Its dial fades the room to black for the quay's story and back in when the story ends.
  { Name = "sr_story_fade", Action = "ADD_ROOMFX", Var1 = "fadestory[scene['Quay']]" },
  -- The framework tutorial's first step holds: the player has met it.
  { Name = "tutorial_met", Action = "SET_KEYWORD", Var1 = "TUTORIAL_MET" },
}
