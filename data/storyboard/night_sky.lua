-- The page stories' night sky: four sky tiles over the whole page, the moon high on the
-- right and a drifting cloud.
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
         Pos = { 0.760000, 0.100000 },
         Size = { 0.090000, 0.120000 },
         Dir = { 0.000000, 0.000000 },
         Sort = -2.000000,
         Rotation = 0.000000,
         SpriteImg = "scenes/moon.png",
         Additive = 0,
         Alpha = 1.000000,
      },
      {
         Type = "pandecal",
         Pos = { 0.150000, 0.220000 },
         Size = { 0.250000, 0.094000 },
         Dir = { 0.020000, 0.000000 },
         Sort = -1.000000,
         Rotation = 0.000000,
         SpriteImg = "scenes/cloud.png",
         Additive = 0,
         Alpha = 0.800000,
      },
   },
   BackgroundTiles =
   {
      { Img = "scenes/sky_top.png", x = 0, y = 0, Rot = 0, },
      { Img = "scenes/sky_top.png", x = 1, y = 0, Rot = 0, },
      { Img = "scenes/sky_bottom.png", x = 0, y = 1, Rot = 0, },
      { Img = "scenes/sky_bottom.png", x = 1, y = 1, Rot = 0, },
   },
}
