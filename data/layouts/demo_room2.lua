Waypoints = 
{ 
   { 
      UID = 1,
      Pos = { 0.110000, 0.620000 },
      Type = 0,
      Rot = 0.000000,
      Layer = -1,
      Alignment = 1,
   }, 
}
