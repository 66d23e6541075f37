-- The demo room's puzzle box: one wheel to turn upside down. The room hosts it as a
-- "puzzle" item in its top right corner.
Objects = 
{ 
   { 
      Type = "pivot",
      ID = 0,
      Pos = { 0.842000, 0.120000 },
      Size = { 0.062500, 0.083333 },
      Pivot = { 0.842000, 0.120000 },
      Rotation = 90.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "rooms/puzzle_wheel.png",
      start = "rooms/puzzle_wheel.png",
      moving = "rooms/puzzle_wheel.png",
      correct = "rooms/puzzle_wheel.png",
      action = "rooms/puzzle_wheel.png",
      InitialRotation = 90.000000,
      TargetRotation = 180.000000,
      SnapAngle = 90.000000,
   }, 
}
