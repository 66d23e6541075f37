-- The memory table: card places (type 0) in two rows of four, evenly spread over the table
-- with a gap between the rows, found places (type 1) in a row at the bottom.
Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.200195, 0.320313 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.400391, 0.320313 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 0.599609, 0.320313 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.799805, 0.320313 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.200195, 0.520833 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.400391, 0.520833 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 7,
      Pos = { 0.599609, 0.520833 },
      Type = 0,
      Rot = 0.000000,
      Layer = 10,
      Alignment = 0,
   }, 
   { 
      UID = 8,
      Pos = { 0.799805, 0.520833 },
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
