-- The cross-shaped well: five cells, the middle one tiled. Every line of three runs through
-- the middle, and with three colours the gems often lie with no move left.
Tiles = 
{ 
   { 
      x = 10,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 6,
      ID = 1,
   }, 
   { 
      x = 11,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 7,
      ID = 0,
   }, 
}
Info = 
{ 
   Background = "random",
   Effect = "none",
}
