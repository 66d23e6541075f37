-- The demo's room transitions, keyed by the room left and the room entered. Going to the
-- second room pans past the passage picture; a click makes it four times as fast. Coming
-- back cross-fades (a cross-fade keeps its own timing).
Transitions = {
  { RoomFrom = "demo_room", RoomTo = "demo_room2", CustomTransitionName = "pan_left",
    IntermediateSprite = "rooms/passage.png", Sound = "screen_transition", Duration = 1.5,
    SpeedUp = 4 },
  { RoomFrom = "demo_room2", RoomTo = "demo_room", CustomTransitionName = "crossfade",
    Sound = "screen_transition" },
  -- Leaving the showroom, its picture swirls away over the demo room.
  { RoomFrom = "showroom", RoomTo = "demo_room", CustomTransitionName = "swirl",
    Sound = "screen_transition" },
  -- Into the puzzle gallery, the gallery sweeps in over the hall from the right.
  { RoomFrom = "puzzlehall", RoomTo = "gallery", CustomTransitionName = "sweep_left",
    Sound = "screen_transition", Duration = 1.0 },
}
