TableTop = 
{ 
   Width = 12,
   Height = 8,
   Background = "b.png",
   Layers = 
   { 
      { 
         LayerID = 0,
         Tiles = 
         { 
            { 
               X = 0,
               Y = 0,
               Name = "a",
               Value = 3,
            }, 
            { 
               X = 4,
               Y = 0,
               Name = "b",
               Value = 5,
            }, 
         }, 
      }, 
      { 
         LayerID = 1,
         Tiles = 
         { 
            { 
               X = 1,
               Y = 1,
               Name = "c",
               Value = 7,
            }, 
         }, 
      }, 
   }, 
   Decos = 
   { 
      { 
         Pos = { 0.250000, 0.500000 },
         Image = "a.png",
         Layer = 2,
         Rotation = 3,
      }, 
   }, 
}

Transient = 
{ 
   { 
      Image = "a.png",
      Pos = { 0.125000, 0.250000 },
      Dir = { 0.500000, 0.000000 },
      Layer = 1,
   }, 
}

Transient_Background = 
{ 
   Image = "b.png",
}

