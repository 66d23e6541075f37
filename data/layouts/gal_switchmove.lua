-- The moving-dial lock: four stops in a column under each of the three dials
-- (dial 1 uses 1 to 4, dial 2 uses 5 to 8, dial 3 uses 9 to 12); the top stop is home.
Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.328125, 0.291667 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.328125, 0.375000 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 0.328125, 0.458333 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.328125, 0.541667 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.484375, 0.291667 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.484375, 0.375000 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 7,
      Pos = { 0.484375, 0.458333 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 8,
      Pos = { 0.484375, 0.541667 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 9,
      Pos = { 0.640625, 0.291667 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 10,
      Pos = { 0.640625, 0.375000 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 11,
      Pos = { 0.640625, 0.458333 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 12,
      Pos = { 0.640625, 0.541667 },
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
