-- The card row: eight card places (type 0) across the memory table's cloth, a quarter of the way
-- down, on the strip of the puzzle hall kept clear of items (the hall lies under a closed table).
Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.100000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.215000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 0.330000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.445000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.560000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.675000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 7,
      Pos = { 0.790000, 0.246250 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 8,
      Pos = { 0.905000, 0.246250 },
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
