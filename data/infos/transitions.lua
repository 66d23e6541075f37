-- The demo's room transitions, keyed by the room left and the room entered.
Transitions = {
  { RoomFrom = "demo_room", RoomTo = "demo_room2", CustomTransitionName = "fade",
    Sound = "screen_transition", Duration = 1.0 },
}
