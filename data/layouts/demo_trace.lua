-- The trace line's first path: straight across the middle of the table.
Waypoints = 
{ 
   { UID = 1, Pos = { 0.199219, 0.453125 }, Type = 0 }, 
   { UID = 2, Pos = { 0.500000, 0.453125 }, Type = 0 }, 
   { UID = 3, Pos = { 0.800781, 0.453125 }, Type = 0 }, 
}

Paths = 
{ 
   { 1, 2, 3 }, 
}
