-- The page story's moon: the night sky over the whole page with a large moon in its middle.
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
         Pos = { 0.400000, 0.250000 },
         Size = { 0.200000, 0.266667 },
         Dir = { 0.000000, 0.000000 },
         Sort = -2.000000,
         Rotation = 0.000000,
         SpriteImg = "scenes/moon.png",
         Additive = 0,
         Alpha = 1.000000,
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
