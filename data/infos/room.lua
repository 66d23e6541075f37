-- The demo's rooms: their scripts, layouts, actions, music and ambience.
Room = {
  { Name = "demo_room", File = "rooms/demo_room.lua", Layout = "demo_room",
    OnEnter = "demo_room_enter", Music = "caravan", Ambient = "harbour", Footstep = "step" },
  { Name = "demo_room2", File = "rooms/demo_room2.lua", Layout = "demo_room2", OnLoad = "demo_room2_load",
    Music = "caravan", Ambient = "lighthouse", CanScroll = true, CanMouseScroll = true,
    ScrollSpeed = 2.0, ScrollThreshold = 0.05 },
  { Name = "desk_closeup", File = "rooms/desk_closeup.lua" },
}
