-- The demo room: a night scene behind a table with objects to find. Layers with a greater
-- LayerID lie further back; sizes and positions are pixels of a 1024 x 768 room.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "$demo_night", X = 0, Y = 0, Width = 1024, Height = 768, ImageWidth = 1024,
    ImageHeight = 768, LayerID = 100 },
  { Name = "table", Image = "table.png", X = 256, Y = 450, Width = 512, Height = 128,
    ImageWidth = 512, ImageHeight = 128, LayerID = 20 },
  { Name = "cup", Image = "cup.png", X = 470, Y = 396, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "shell", Image = "shell.png", X = 600, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "bell", Image = "bell.png", X = 760, Y = 300, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  -- Pulling the bell rope calls the guide: it opens the dialog Intro.
  { Name = "bell_rope", Image = "bell_rope.png", X = 900, Y = 140, Width = 32, Height = 128,
    ImageWidth = 32, ImageHeight = 128, LayerID = 12 },
  -- IsGlowing in its record: it glows and shows its cursor while pointed at.
  { Name = "lamp", Image = "lamp.png", X = 320, Y = 330, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 5 },
  -- The key flies into the bar when found; held on the cursor it opens the chest. The wall
  -- map's chapter brings this key too: it leaves the table then (KEY_FOUND).
  { Name = "key", Image = "key.png", X = 180, Y = 420, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  -- The door to the second room: it asks for the key once, then stays unlocked.
  { Name = "door_room2", Image = "door.png", X = 40, Y = 300, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 15 },
  -- The unlocked door: the same picture right behind the door (hidden while it is locked),
  -- whose clicks and keys it takes once the door is unlocked (the door then takes none).
  { Name = "door_room2_open", Image = "door.png", X = 40, Y = 300, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 16 },
  -- The door to the puzzle hall, right of the chest and above the inventory bar.
  { Name = "door_puzzlehall", Image = "door.png", X = 950, Y = 525, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 15 },
  { Name = "chest", Image = "chest.png", X = 820, Y = 440, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 11 },
  -- The open chest: the same picture right behind the chest (hidden while it is shut), whose
  -- clicks and keys it takes once the chest is open (the chest then takes none).
  { Name = "chest_opened", Image = "chest.png", X = 820, Y = 440, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 12 },
  -- The chest's lock hangs on its hasp until the key opens the chest (open_chest hides it).
  { Name = "chest_lock", Image = "chest_lock.png", X = 876, Y = 486, Width = 16, Height = 32,
    ImageWidth = 16, ImageHeight = 32, LayerID = 10 },
  -- The desk opens its close-up; it stands clear of the inventory bar.
  { Name = "desk", Image = "desk.png", X = 40, Y = 525, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 15 },
  -- Opened, it gives its coins through the reward panel.
  { Name = "purse", Image = "purse.png", X = 680, Y = 390, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  -- Items with states: the table's drawer, the dial, the jar and the lever.
  { Name = "drawer", Image = "drawer_closed.png", X = 448, Y = 484, Width = 128, Height = 64,
    ImageWidth = 128, ImageHeight = 64, LayerID = 16 },
  { Name = "dial", Image = "dial.png", X = 120, Y = 100, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "jar", Image = "jar.png", X = 220, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "lever", Image = "lever_up.png", X = 330, Y = 100, Width = 32, Height = 128,
    ImageWidth = 32, ImageHeight = 128, LayerID = 12 },
  -- Media items: the television playing its programme in a loop, a painted sign whose text
  -- a small in-room cutscene changes through its room-item actor, a wheel puzzle and a
  -- spyglass magnifying what lies under it.
  { Name = "television[video:demo_tv]", X = 420, Y = 40, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 13 },
  -- The cabinet the television's programme plays in (clicked, it plays a news flash on the
  -- screen), and the board the sign is painted on.
  { Name = "tv_set", Image = "tv_set.png", X = 420, Y = 40, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 14 },
  { Name = "sign_board", Image = "sign_board.png", X = 568, Y = 52, Width = 256, Height = 64,
    ImageWidth = 256, ImageHeight = 64, LayerID = 14 },
  { Name = "sign[font:Default]", Image = "SIGN_DRAWER", X = 600, Y = 60, Width = 192,
    Height = 48, ImageWidth = 192, ImageHeight = 48, LayerID = 13 },
  { Name = "sign_scene[cutscene:demo_sign]", X = 600, Y = 60, Width = 192, Height = 48,
    ImageWidth = 192, ImageHeight = 48, LayerID = 13 },
  -- What the sign reads while the drawer stands open (the drawer's states swap the two).
  { Name = "sign_open[font:Default]", Image = "SIGN_DRAWER_OPEN", X = 600, Y = 60, Width = 192,
    Height = 48, ImageWidth = 192, ImageHeight = 48, LayerID = 13 },
  { Name = "wheel[puzzle:demo_box]", X = 830, Y = 60, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 13 },
  -- The spyglass lies in front of the table, clear of the inventory bar.
  { Name = "spyglass[zoom:spyglass]", Image = "spyglass.png", X = 576, Y = 526, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 3 },
  -- The guide stands on the floor right of the desk, just left of where the dialogs' stage
  -- puts it; clicked, it waves (its character data).
  { Name = "guide[character:guide]", X = 165, Y = 530, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 12 },
  -- The notebook that opens the room's search (demo_room_ho), and more of its hidden
  -- objects: a feather, a clock, a ribbon and three buttons.
  { Name = "search_book", Image = "logbook.png", X = 582, Y = 182, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "feather", Image = "feather.png", X = 482, Y = 552, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "clock", Image = "clock.png", X = 680, Y = 150, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "ribbon", Image = "ribbon.png", X = 380, Y = 600, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 10 },
  -- A dog treat on the floor right of the spyglass: clicked, it flies to the dog.
  { Name = "doggytreat", Image = "rmm001_doggytreat.png", X = 730, Y = 596, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "button_001", Image = "button.png", X = 300, Y = 520, Width = 32, Height = 32,
    ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "button_002", Image = "button.png", X = 880, Y = 620, Width = 32, Height = 32,
    ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "button_003", Image = "button.png", X = 130, Y = 470, Width = 32, Height = 32,
    ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "fireflies[animsprite]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 2 },
  -- Room effects: clouds drifting across the sky, far lightning, mist over the lamp, and
  -- the pond: everything behind its layer ripples where the player clicks.
  { Name = "sky_clouds[scroll]", Image = "clouds", X = 0, Y = 20, Width = 1024, Height = 160,
    ImageWidth = 1024, ImageHeight = 160, LayerID = 90 },
  { Name = "storm[lightning:storm]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 95 },
  { Name = "lamp_mist[smoke:mist]", X = 384, Y = 330, Width = 8, Height = 8,
    ImageWidth = 8, ImageHeight = 8, LayerID = 4 },
  { Name = "pond[waterfx:pond]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 50 },
  -- The memory box opens the memory table, the small lamp the Simon-says lamps.
  { Name = "memory_box", Image = "collection/card_back.png", X = 40, Y = 20, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 12 },
  { Name = "simon_box", Image = "collection/lamp_icon.png", X = 40, Y = 170, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  -- Down the right edge: the weathervane stops the snow, the picture frame fades into the
  -- quay's story, the speaking tube calls the guide into a dialog and the harbour chart
  -- starts the chapter that leads to the second room.
  { Name = "weathervane", Image = "compass.png", X = 950, Y = 2, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "story_frame", Image = "easel_small.png", X = 950, Y = 66, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "speaking_tube", Image = "bell.png", X = 950, Y = 130, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "harbour_chart", Image = "logbook.png", X = 950, Y = 194, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  -- Under the wall map the whistle that calls the guide in and the lantern that darkens the
  -- room; above and below the door to the second room the toy box and the sewing tin.
  { Name = "guide_whistle", Image = "ws_flag.png", X = 950, Y = 330, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "dark_lantern", Image = "ws_signal.png", X = 950, Y = 400, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "dark_lantern_lit", Image = "collection/lamp_icon.png", X = 950, Y = 400, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "groups_tin", Image = "ws_ball.png", X = 40, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  { Name = "pairs_box", Image = "ws_box.png", X = 40, Y = 236, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  -- The wall map under the chart starts the town's first chapter.
  { Name = "wall_map", Image = "wall_map.png", X = 950, Y = 262, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 12 },
  -- The flag mast left of the lamp hoists the flags of the game being played.
  { Name = "flag_mast", Image = "flag_mast.png", X = 232, Y = 230, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 12 },
  { Name = "harbour_flag", Image = "harbour_flag.png", X = 266, Y = 234, Width = 64,
    Height = 32, ImageWidth = 64, ImageHeight = 32, LayerID = 11 },
  { Name = "dock_pennant", Image = "dock_pennant.png", X = 266, Y = 272, Width = 64,
    Height = 32, ImageWidth = 64, ImageHeight = 32, LayerID = 11 },
}
