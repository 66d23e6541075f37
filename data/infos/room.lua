-- The demo's rooms: their scripts, layouts, actions, music and ambience.
Room = {
  { Name = "demo_room", File = "rooms/demo_room.lua", Layout = "demo_room",
    OnEnter = "demo_room_enter", Music = "caravan", Ambient = "harbour", Footstep = "step" },
  { Name = "demo_room2", File = "rooms/demo_room2.lua", Layout = "demo_room2", OnLoad = "demo_room2_load",
    Music = "caravan", Ambient = "lighthouse", CanScroll = true, CanMouseScroll = true,
    ScrollSpeed = 2.0, ScrollThreshold = 0.05 },
  { Name = "desk_closeup", File = "rooms/desk_closeup.lua" },
  -- The player's shop: its furniture shows or hides by what the profile owns.
  { Name = "shop001", File = "rooms/shop001.lua", Music = "caravan" },
  { Name = "crate_closeup", File = "rooms/crate_closeup.lua" },
  -- The travel map: the sea, clouds, the reveal flare, the coast, the banner and the nodes.
  { Name = "map001", File = "rooms/map001.lua" },
  { Name = "puzzlehall", File = "rooms/puzzlehall.lua", Music = "caravan" },
  -- The workshop behind the puzzle hall: a bench for each family of action types.
  { Name = "workshop", File = "rooms/workshop.lua", Music = "caravan", OnEnter = "workshop_enter" },
  { Name = "ws_closeup", File = "rooms/ws_closeup.lua" },
  -- The demo puzzle's table, reached from the puzzle hall.
  { Name = "puzzle_table", File = "rooms/puzzle_table.lua", Music = "caravan" },
  { Name = "swap_picture", File = "rooms/swap_picture.lua" },
  -- The same picture without the turn marks, for the swaps whose tiles never turn.
  { Name = "swap_picture_plain", File = "rooms/gal_swap_picture.lua" },
  { Name = "swap_scale", File = "rooms/swap_scale.lua" },
  { Name = "swap_sprite", File = "rooms/swap_sprite.lua" },
  { Name = "swap_trigger", File = "rooms/swap_trigger.lua" },
  { Name = "well_room", File = "rooms/well_room.lua" },
  { Name = "tripeaks_room", File = "rooms/tripeaks_room.lua" },
  -- The puzzle hall's jigsaws, picture slide and layer cards.
  { Name = "jigsaw_demo", File = "rooms/jigsaw_demo.lua" },
  { Name = "jigsaw_ordered", File = "rooms/jigsaw_ordered.lua" },
  { Name = "jigsaw_rounds", File = "rooms/jigsaw_rounds.lua" },
  { Name = "slide_demo", File = "rooms/slide_demo.lua" },
  { Name = "layer_demo", File = "rooms/layer_demo.lua" },
  -- The game's jigsaw, tabbed jigsaw and the two chained multisquare locks.
  { Name = "jigsaw_game", File = "rooms/jigsaw_game.lua" },
  { Name = "tabbed_jigsaw", File = "rooms/tabbed_jigsaw.lua" },
  { Name = "ms_board", File = "rooms/ms_board.lua" },
  { Name = "ms_board2", File = "rooms/ms_board2.lua" },
  { Name = "memory_table", File = "rooms/memory_table.lua" },
  { Name = "simon_room", File = "rooms/simon_room.lua" },
  -- The quay's aquarium seen close: the gliding search over its waypoint layout.
  { Name = "aquarium", File = "rooms/aquarium.lua", Layout = "aquarium" },
  { Name = "lock_dials", File = "rooms/lock_dials.lua" },
  { Name = "lock_safe", File = "rooms/lock_safe.lua" },
  { Name = "lock_rot", File = "rooms/lock_rot.lua" },
  { Name = "lock_switch", File = "rooms/lock_switch.lua" },
  { Name = "color_room", File = "rooms/color_room.lua" },
  { Name = "musicnotes_demo", File = "rooms/musicnotes_demo.lua" },
  { Name = "selection_demo", File = "rooms/selection_demo.lua" },
  { Name = "timer_demo", File = "rooms/timer_demo.lua" },
  { Name = "tangram_demo", File = "rooms/tangram_demo.lua" },
  { Name = "puzzle_object", File = "rooms/puzzle_object.lua" },
  { Name = "rmm001", File = "rooms/rmm001.lua", Music = "caravan" },
  { Name = "mho001", File = "rooms/mho001.lua" },
  { Name = "rmm002", File = "rooms/rmm002.lua", Music = "caravan" },
  { Name = "rmm003", File = "rooms/rmm003.lua", Music = "caravan" },
  { Name = "link_demo", File = "rooms/link_demo.lua" },
  { Name = "ink_demo", File = "rooms/ink_demo.lua" },
  { Name = "trace_demo", File = "rooms/trace_demo.lua" },
  { Name = "colorblot_demo", File = "rooms/colorblot_demo.lua" },
  { Name = "linkmatch_demo", File = "rooms/linkmatch_demo.lua" },
  -- The library, behind the puzzle hall's bookcase.
  { Name = "library", File = "rooms/library.lua", Music = "caravan" },
  -- The puzzle gallery behind the puzzle hall, and its tray.
  { Name = "gallery", File = "rooms/gallery.lua", Music = "caravan" },
  { Name = "gallery_tray", File = "rooms/gallery_tray.lua", Layout = "gallery_tray" },
  -- The easel's picture for the gallery's swaps, the whole picture put away as it opens;
  -- loaded the first time, its pieces are laid out of place before any swap reads them.
  { Name = "gal_swap_room", File = "rooms/gal_swap_picture.lua", OnLoad = "gal_swap_load",
    OnEnter = "gal_swap_open" },
  -- The gallery's drag lock.
  { Name = "gal_drag_lock", File = "rooms/gal_drag_lock.lua" },
  -- The lamp maker's showroom, reached from the demo screen's workshop page.
  { Name = "showroom", File = "rooms/showroom.lua", Music = "caravan", OnEnter = "showroom_enter" },
}
