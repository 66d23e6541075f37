Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.200000, 0.700000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 1,
   }, 
   { 
      UID = 2,
      Pos = { 0.500000, 0.650000 },
      Type = 0,
      Rot = 90.000000,
      Layer = 3,
      Alignment = 1,
   }, 
   { 
      UID = 3,
      Pos = { 0.800000, 0.700000 },
      Type = 1,
      Rot = 180.000000,
      Layer = -1,
      Alignment = 0,
   }, 
}

Links = 
{ 
   { 
      LinkFrom = 1,
      LinkTo = 3,
   }, 
}

Paths = 
{ 
   { 
      1,
      2,
      3,
   }, 
}

Volumes = 
{ 
   { 
      From = { 0.100000, 0.550000 },
      To = { 0.900000, 0.850000 },
      Type = 0,
   }, 
}

