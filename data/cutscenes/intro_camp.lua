-- The caravan's camp at night, full screen, for the video story's second slide: the two
-- wagons and the campfire between them, sparks rising from the fire and the crackle as it
-- flares; above the fire the caravan's seal shines out of the dark. Positions are fractions
-- of the screen.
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
      Name = "camp",
      ID = 0,
      Pos = { 0.500000, 0.500000 },
      Size = { 0.500000, 0.500000 },
      CanClick = 0,
      CanMask = 0,
      Vis = "sprite",
      VisImage = "scenes/camp_night.png",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.500000, 0.500000 }, Scale = 2.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "scenes/camp_night.png",
           Sort = 0 },
      }, 
      UseSpline = 0,
   }, 
   { 
      Type = "sprite",
      Name = "seal",
      ID = 1,
      Pos = { 0.500000, 0.360000 },
      Size = { 0.125000, 0.166667 },
      CanClick = 0,
      CanMask = 0,
      Vis = "sprite",
      VisImage = "gfx/logo.png",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.500000, 0.380000 }, Scale = 1.000000, Rotation = -20.000000,
           Color = { 1.000000, 0.900000, 0.700000, 0.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 1 },
         { Frame = 15, Pos = { 0.500000, 0.360000 }, Scale = 1.400000, Rotation = -5.000000,
           Color = { 1.000000, 0.950000, 0.800000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "campfire", Image = "gfx/logo.png",
           Sort = 1 },
         { Frame = 29, Pos = { 0.500000, 0.340000 }, Scale = 1.600000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "", Image = "gfx/logo.png",
           Sort = 1 },
      }, 
      UseSpline = 0,
   }, 
   { 
      Type = "partsys",
      Name = "sparks",
      ID = 2,
      Pos = { 0.500000, 0.640000 },
      Size = { 0.040000, 0.010000 },
      CanClick = 0,
      CanMask = 0,
      Vis = "p2d",
      VisImage = "particles/sparkles.p2d",
      Mask = 0,
      Timeline = 
      { 
         { Frame = 0, Pos = { 0.500000, 0.640000 }, Scale = 1.000000, Rotation = 0.000000,
           Color = { 1.000000, 1.000000, 1.000000, 1.000000 }, IsVisible = 1, IsAdditive = 0,
           IsFlipped = 0, TriggerEvent = "", TriggerSound = "",
           Image = "particles/sparkles.p2d", Sort = 2 },
      }, 
      UseSpline = 0,
   }, 
}
