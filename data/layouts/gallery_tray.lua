-- The gallery tray: eight places over the table the tray's things wander between
-- (top-left corners of 64-pixel things).
Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.117188, 0.312500 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.292969, 0.286458 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 0.507812, 0.312500 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.742188, 0.299479 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.146484, 0.677083 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.371094, 0.703125 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 7,
      Pos = { 0.605469, 0.677083 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 8,
      Pos = { 0.800781, 0.703125 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
}

Links = 
{ 
}

Paths = 
{ 
}

Volumes = 
{ 
}
