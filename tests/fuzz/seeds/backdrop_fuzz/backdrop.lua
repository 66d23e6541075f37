Transient = 
{ 
   { 
      Image = "a.png",
      Pos = { 0.950000, 0.500000 },
      Dir = { 0.100000, 0.000000 },
      Layer = 2,
   }, 
   { 
      Image = "a.png",
      Pos = { 0.000000, 0.990000 },
      Dir = { -0.100000, 0.300000 },
      Layer = 1,
   }, 
}

Transient_Background = 
{ 
   Image = "b.png",
}

