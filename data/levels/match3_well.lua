-- The game's demo match-3 level: an 8 x 8 board in the middle of the screen; the
-- three cells in the middle row carry tile layers (two on the right pair).
Tiles = 
{ 
   { 
      x = 7,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 11,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 4,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 11,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 5,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 6,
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
      ID = 0,
   }, 
   { 
      x = 11,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 6,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 11,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 7,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 8,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 8,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 8,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 8,
      ID = 1,
   }, 
   { 
      x = 11,
      y = 8,
      ID = 2,
   }, 
   { 
      x = 12,
      y = 8,
      ID = 2,
   }, 
   { 
      x = 13,
      y = 8,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 8,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 11,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 9,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 11,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 10,
      ID = 0,
   }, 
   { 
      x = 7,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 8,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 9,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 10,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 11,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 12,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 13,
      y = 11,
      ID = 0,
   }, 
   { 
      x = 14,
      y = 11,
      ID = 0,
   }, 
}
Info = 
{ 
   Background = "random",
   Effect = "none",
}
