-- The lock wheel of the second room's iron gate: a quarter turn stands it upright. The room
-- hosts it as a "puzzle" item left of the gate. A turn only starts once the pointer is about
-- 30 pixels from where it was pressed, so the wheel is large enough for a quarter turn along
-- its rim to get past that and still turn the wheel round.
Objects = 
{ 
   { 
      Type = "pivot",
      ID = 0,
      Pos = { 0.791016, 0.588542 },
      Size = { 0.125000, 0.166667 },
      Pivot = { 0.791016, 0.588542 },
      Rotation = 90.000000,
      SnapDistance = -1.000000,
      Vis = "sprite",
      idle = "rooms/gate_wheel.png",
      start = "rooms/gate_wheel.png",
      moving = "rooms/gate_wheel.png",
      correct = "rooms/gate_wheel.png",
      action = "rooms/gate_wheel.png",
      InitialRotation = 90.000000,
      TargetRotation = 0.000000,
      SnapAngle = 90.000000,
   }, 
}
