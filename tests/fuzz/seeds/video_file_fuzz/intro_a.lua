-- The caravan's seal rolling past a breathing window, with sparks trailing below it: the
-- small looping video in the corner of the first screen. Positions are relative to the
-- widget that shows it.
VideoSettings = 
{ 
   Looping = 1,
   DisableMask = 0,
   NativeWidth = 1024,
   NativeHeight = 768,
}

VideoObjects = 
{ 
   { 
      Type = "sprite",
      Name = "backdrop",
      ID = 0,
      Pos = { 0.110000, 0.125000 },
      Size = { 0.187500, 0.250000 },
      CanClick = 0,
      CanMask = 0,
      Vis = "sprite",
      VisImage = "ui_img/blue.png",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.110000, 0.125000 }, Scale = 12.000000, Rotation = 0.000000,
           Color = { 0.300000, 0.300000, 0.500000, 0.700000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "ui_img/blue.png",
           Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
   { 
      Type = "sprite",
      Name = "seal",
      ID = 1,
      Pos = { 0.000000, 0.125000 },
      Size = { 0.125000, 0.166667 },
      CanClick = 0,
      CanMask = 1,
      Vis = "sprite",
      VisImage = "gfx/logo.png",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.000000, 0.125000 }, Scale = 0.600000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 0 },
         { Frame = 45, Pos = { 0.110000, 0.100000 }, Scale = 0.900000, Rotation = 180.000000,
           Color = { 1.000000, 0.900000, 0.600000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "middle", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 0 },
         { Frame = 89, Pos = { 0.220000, 0.125000 }, Scale = 0.600000, Rotation = 360.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 0 },
      }, 
      UseSpline = 1,
   }, 
   { 
      Type = "sprite",
      Name = "window",
      ID = 2,
      Pos = { 0.110000, 0.125000 },
      Size = { 0.093750, 0.125000 },
      CanClick = 0,
      CanMask = 1,
      Vis = "sprite",
      VisImage = "ui_img/blue.png",
      Mask = 1,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.110000, 0.125000 }, Scale = 5.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "ui_img/blue.png",
           Sort = 0 },
         { Frame = 45, Pos = { 0.110000, 0.125000 }, Scale = 10.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "ui_img/blue.png",
           Sort = 0 },
         { Frame = 89, Pos = { 0.110000, 0.125000 }, Scale = 5.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "ui_img/blue.png",
           Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
   { 
      Type = "partsys",
      Name = "sparks",
      ID = 3,
      Pos = { 0.000000, 0.210000 },
      Size = { 0.040000, 0.010000 },
      CanClick = 0,
      CanMask = 0,
      Vis = "p2d",
      VisImage = "particles/sparkles.p2d",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.000000, 0.210000 }, Scale = 1.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "",
           Image = "particles/sparkles.p2d", Sort = 0 },
         { Frame = 89, Pos = { 0.220000, 0.210000 }, Scale = 1.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "",
           Image = "particles/sparkles.p2d", Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
}
