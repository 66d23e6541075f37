-- The demo screen's background scene: a night sky in four tiles, a pulsing moon, drifting
-- clouds, a swaying lantern and a pennant behind the panels, sparks in front of them.
BGScene = 
{ 
   Info = 
   { 
      BackgroundImg = "",
      Min = { 0.000000, 0.000000 },
      Max = { 1.000000, 1.000000 },
      Width = 2,
      Height = 2,
      TileSize = { 0.500000, 0.500000 },
   }, 
   Background = 
   { 
      { 
         Type = "glowdecal",
         Pos = { 0.040000, 0.180000 },
         Size = { 0.090000, 0.120000 },
         Dir = { 0.000000, 0.000000 },
         Sort = -3.000000,
         Rotation = 0.000000,
         SpriteImg = "scenes/moon.png",
         Additive = 0,
         Alpha = 1.000000,
      }, 
      { 
         Type = "pandecal",
         Pos = { 0.100000, 0.160000 },
         Size = { 0.250000, 0.094000 },
         Dir = { 0.030000, 0.000000 },
         Sort = -2.000000,
         Rotation = 0.000000,
         SpriteImg = "scenes/cloud.png",
         Additive = 0,
         Alpha = 0.800000,
      }, 
      { 
         Type = "pandecal",
         Pos = { 0.550000, 0.480000 },
         Size = { 0.180000, 0.068000 },
         Dir = { 0.050000, 0.000000 },
         Sort = -2.000000,
         Rotation = 0.000000,
         SpriteImg = "scenes/cloud.png",
         Additive = 0,
         Alpha = 0.600000,
      }, 
      { 
         Type = "bobdecal",
         Pos = { 0.860000, 0.600000 },
         Size = { 0.100000, 0.133000 },
         Dir = { 0.150000, 0.050000 },
         Sort = -1.000000,
         Rotation = 0.000000,
         SpriteImg = "gfx/logo.png",
         Additive = 0,
         Alpha = 1.000000,
      }, 
      { 
         Type = "softbody",
         Pos = { 0.040000, 0.585000 },
         Size = { 0.125000, 0.083333 },
         Dir = { 0.000000, 0.000000 },
         Sort = -1.000000,
         Rotation = 0.000000,
         Softbody = "scenes/banner.sbd",
         Alpha = 1.000000,
         Additive = 0,
      }, 
      { 
         Type = "partsys",
         Pos = { 0.300000, 0.880000 },
         Size = { 0.400000, 0.050000 },
         Dir = { 0.000000, 0.000000 },
         Sort = -0.500000,
         Rotation = 0.000000,
         PartSys = "particles/sparkles.p2d",
      }, 
   }, 
   Paths = 
   { 
   }, 
   BackgroundTiles = 
   { 
      { 
         Img = "scenes/sky_top.png",
         x = 0,
         y = 0,
         Rot = 0,
      }, 
      { 
         Img = "scenes/sky_top.png",
         x = 1,
         y = 0,
         Rot = 0,
      }, 
      { 
         Img = "scenes/sky_bottom.png",
         x = 0,
         y = 1,
         Rot = 0,
      }, 
      { 
         Img = "scenes/sky_bottom.png",
         x = 1,
         y = 1,
         Rot = 0,
      }, 
   }, 
}

