-- The trace line's second path: from the top left down to the bottom right.
Waypoints = 
{ 
   { UID = 1, Pos = { 0.250000, 0.312500 }, Type = 0 }, 
   { UID = 2, Pos = { 0.500000, 0.500000 }, Type = 0 }, 
   { UID = 3, Pos = { 0.750000, 0.687500 }, Type = 0 }, 
}

Paths = 
{ 
   { 1, 2, 3 }, 
}
