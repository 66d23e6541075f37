-- The caravan's seal revealed through a widening window on a dark screen, sparks rising
-- under it and the campfire crackling as the window opens: a one-second full-screen video
-- (the boot splash's video page and the second slide of the intro).
VideoSettings = 
{ 
   Looping = 0,
   DisableMask = 0,
   NativeWidth = 1024,
   NativeHeight = 768,
}

VideoObjects = 
{ 
   { 
      Type = "sprite",
      Name = "seal",
      ID = 0,
      Pos = { 0.500000, 0.450000 },
      Size = { 0.125000, 0.166667 },
      CanClick = 0,
      CanMask = 1,
      Vis = "sprite",
      VisImage = "gfx/logo.png",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.500000, 0.450000 }, Scale = 1.500000, Rotation = -20.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 0 },
         { Frame = 29, Pos = { 0.500000, 0.420000 }, Scale = 2.000000, Rotation = 0.000000,
           Color = { 1.000000, 0.950000, 0.800000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
   { 
      Type = "sprite",
      Name = "iris",
      ID = 1,
      Pos = { 0.500000, 0.450000 },
      Size = { 0.015625, 0.020833 },
      CanClick = 0,
      CanMask = 1,
      Vis = "sprite",
      VisImage = "ui_img/blue.png",
      Mask = 1,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.500000, 0.450000 }, Scale = 1.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "ui_img/blue.png",
           Sort = 0 },
         { Frame = 15, Pos = { 0.500000, 0.450000 }, Scale = 10.000000, Rotation = 45.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "campfire",
           Image = "ui_img/blue.png", Sort = 0 },
         { Frame = 29, Pos = { 0.500000, 0.450000 }, Scale = 20.000000, Rotation = 90.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "ui_img/blue.png",
           Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
   { 
      Type = "partsys",
      Name = "sparks",
      ID = 2,
      Pos = { 0.500000, 0.650000 },
      Size = { 0.200000, 0.010000 },
      CanClick = 0,
      CanMask = 0,
      Vis = "p2d",
      VisImage = "particles/sparkles.p2d",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.500000, 0.650000 }, Scale = 1.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "",
           Image = "particles/sparkles.p2d", Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
}
