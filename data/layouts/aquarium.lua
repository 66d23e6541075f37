-- The aquarium's water: a ring of eight places the fish glide between (type 0), a ninth in
-- the middle, and the links a fish may follow from one place to the next. The ring keeps
-- left of the search's list (from x 0.82), so no fish glides under it.
Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.150000, 0.200000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 2,
      Pos = { 0.450000, 0.150000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 3,
      Pos = { 0.680000, 0.180000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 4,
      Pos = { 0.720000, 0.550000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 5,
      Pos = { 0.750000, 0.800000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 6,
      Pos = { 0.450000, 0.820000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 7,
      Pos = { 0.150000, 0.750000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 8,
      Pos = { 0.100000, 0.450000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
   { 
      UID = 9,
      Pos = { 0.500000, 0.500000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 0,
   }, 
}

Links = 
{ 
   { LinkFrom = 1, LinkTo = 2 },
   { LinkFrom = 2, LinkTo = 3 },
   { LinkFrom = 3, LinkTo = 4 },
   { LinkFrom = 4, LinkTo = 5 },
   { LinkFrom = 5, LinkTo = 6 },
   { LinkFrom = 6, LinkTo = 7 },
   { LinkFrom = 7, LinkTo = 8 },
   { LinkFrom = 8, LinkTo = 1 },
   { LinkFrom = 9, LinkTo = 2 },
   { LinkFrom = 9, LinkTo = 4 },
   { LinkFrom = 9, LinkTo = 6 },
   { LinkFrom = 9, LinkTo = 8 },
}
