-- The demo's room transitions, keyed by the room left and the room entered. Going to the
-- second room through the demo room's left-hand door pans past the passage picture, the new
-- room coming in from the left; a click makes it four times as fast. Coming back
-- cross-fades (a cross-fade keeps its own timing).
Transitions = {
  { RoomFrom = "demo_room", RoomTo = "demo_room2", CustomTransitionName = "pan_right",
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
  -- Back from the gallery, the hall sweeps in over it from the left.
  { RoomFrom = "gallery", RoomTo = "puzzlehall", CustomTransitionName = "sweep_right",
    Sound = "screen_transition", Duration = 1.0 },
  -- The library's door is on its left: the hall comes in from the left.
  { RoomFrom = "library", RoomTo = "puzzlehall", CustomTransitionName = "pan_right",
    Sound = "screen_transition", Duration = 1.0 },
  -- The workshop lies up the stairs behind the door high on the hall's right wall: coming
  -- back down, the hall rises into view from below.
  { RoomFrom = "workshop", RoomTo = "puzzlehall", CustomTransitionName = "pan_up",
    Sound = "screen_transition", Duration = 1.0 },
}
