-- The cross-shaped well: arms three cells wide and two long round a middle of three by
-- three; a tile under every cell, two layers in the middle. With three colours a fresh
-- board has a move (a five-cell cross, one line each way, lay stuck in most openings), and
-- with every cell tiled the lines of its fill do not clear the board by themselves.
Tiles = 
{ 
   { 
      x = 9,
      y = 4,
      ID = 1,
   }, 
   { 
      x = 10,
      y = 4,
      ID = 1,
   }, 
   { 
      x = 11,
      y = 4,
      ID = 1,
   }, 
   { 
      x = 9,
      y = 5,
      ID = 1,
   }, 
   { 
      x = 10,
      y = 5,
      ID = 1,
   }, 
   { 
      x = 11,
      y = 5,
      ID = 1,
   }, 
   { 
      x = 7,
      y = 6,
      ID = 1,
   }, 
   { 
      x = 8,
      y = 6,
      ID = 1,
   }, 
   { 
      x = 9,
      y = 6,
      ID = 2,
   }, 
   { 
      x = 10,
      y = 6,
      ID = 2,
   }, 
   { 
      x = 11,
      y = 6,
      ID = 2,
   }, 
   { 
      x = 12,
      y = 6,
      ID = 1,
   }, 
   { 
      x = 13,
      y = 6,
      ID = 1,
   }, 
   { 
      x = 7,
      y = 7,
      ID = 1,
   }, 
   { 
      x = 8,
      y = 7,
      ID = 1,
   }, 
   { 
      x = 9,
      y = 7,
      ID = 2,
   }, 
   { 
      x = 10,
      y = 7,
      ID = 2,
   }, 
   { 
      x = 11,
      y = 7,
      ID = 2,
   }, 
   { 
      x = 12,
      y = 7,
      ID = 1,
   }, 
   { 
      x = 13,
      y = 7,
      ID = 1,
   }, 
   { 
      x = 7,
      y = 8,
      ID = 1,
   }, 
   { 
      x = 8,
      y = 8,
      ID = 1,
   }, 
   { 
      x = 9,
      y = 8,
      ID = 2,
   }, 
   { 
      x = 10,
      y = 8,
      ID = 2,
   }, 
   { 
      x = 11,
      y = 8,
      ID = 2,
   }, 
   { 
      x = 12,
      y = 8,
      ID = 1,
   }, 
   { 
      x = 13,
      y = 8,
      ID = 1,
   }, 
   { 
      x = 9,
      y = 9,
      ID = 1,
   }, 
   { 
      x = 10,
      y = 9,
      ID = 1,
   }, 
   { 
      x = 11,
      y = 9,
      ID = 1,
   }, 
   { 
      x = 9,
      y = 10,
      ID = 1,
   }, 
   { 
      x = 10,
      y = 10,
      ID = 1,
   }, 
   { 
      x = 11,
      y = 10,
      ID = 1,
   }, 
}
Info = 
{ 
   Background = "random",
   Effect = "none",
}
