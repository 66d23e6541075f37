-- The memory table: card places (type 0) in two rows of four, found places (type 1) in a
-- row at the bottom.
Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.263672, 0.338542 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.546875, 0.338542 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 0.761719, 0.338542 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.966797, 0.338542 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.263672, 0.507812 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.546875, 0.507812 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 7,
      Pos = { 0.761719, 0.507812 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 8,
      Pos = { 0.966797, 0.507812 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 9,
      Pos = { 0.263672, 0.742188 },
      Type = 1,
      Rot = 0.000000,
      Layer = 8,
      Alignment = 0,
   }, 
   { 
      UID = 10,
      Pos = { 0.410156, 0.742188 },
      Type = 1,
      Rot = 0.000000,
      Layer = 8,
      Alignment = 0,
   }, 
   { 
      UID = 11,
      Pos = { 0.556641, 0.742188 },
      Type = 1,
      Rot = 0.000000,
      Layer = 8,
      Alignment = 0,
   }, 
   { 
      UID = 12,
      Pos = { 0.703125, 0.742188 },
      Type = 1,
      Rot = 0.000000,
      Layer = 8,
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
