-- The lock wheel of the second room's iron gate: a quarter turn stands it upright. The room
-- hosts it as a "puzzle" item left of the gate.
Objects = 
{ 
   { 
      Type = "pivot",
      ID = 0,
      Pos = { 0.822266, 0.588542 },
      Size = { 0.062500, 0.083333 },
      Pivot = { 0.822266, 0.588542 },
      Rotation = 90.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "rooms/puzzle_wheel.png",
      start = "rooms/puzzle_wheel.png",
      moving = "rooms/puzzle_wheel.png",
      correct = "rooms/puzzle_wheel.png",
      action = "rooms/puzzle_wheel.png",
      InitialRotation = 90.000000,
      TargetRotation = 0.000000,
      SnapAngle = 90.000000,
   }, 
}
