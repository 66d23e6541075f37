-- The demo's rooms: their scripts, layouts, actions, music and ambience.
Room = {
  { Name = "demo_room", File = "rooms/demo_room.lua", Layout = "demo_room",
    OnEnter = "demo_room_enter", Music = "caravan", Ambient = "harbour", Footstep = "step" },
  { Name = "demo_room2", File = "rooms/demo_room2.lua", Layout = "demo_room2", OnLoad = "demo_room2_load",
    Music = "caravan", Ambient = "lighthouse", CanScroll = true, CanMouseScroll = true,
    ScrollSpeed = 2.0, ScrollThreshold = 0.05 },
  { Name = "desk_closeup", File = "rooms/desk_closeup.lua" },
  -- The travel map: the sea, clouds, the reveal flare, the coast, the banner and the nodes.
  { Name = "map001", File = "rooms/map001.lua" },
  { Name = "puzzlehall", File = "rooms/puzzlehall.lua", Music = "caravan" },
  { Name = "swap_picture", File = "rooms/swap_picture.lua" },
  { Name = "swap_scale", File = "rooms/swap_scale.lua" },
  { Name = "swap_sprite", File = "rooms/swap_sprite.lua" },
  { Name = "swap_trigger", File = "rooms/swap_trigger.lua" },
  { Name = "well_room", File = "rooms/well_room.lua" },
  -- The puzzle hall's jigsaws, picture slide and layer cards.
  { Name = "jigsaw_demo", File = "rooms/jigsaw_demo.lua" },
  { Name = "jigsaw_ordered", File = "rooms/jigsaw_ordered.lua" },
  { Name = "jigsaw_rounds", File = "rooms/jigsaw_rounds.lua" },
  { Name = "slide_demo", File = "rooms/slide_demo.lua" },
  { Name = "layer_demo", File = "rooms/layer_demo.lua" },
  { Name = "memory_table", File = "rooms/memory_table.lua" },
  { Name = "simon_room", File = "rooms/simon_room.lua" },
}
