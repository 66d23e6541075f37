-- The demo tangram: a house of nine places. A bar of three squares (the floor), a domino and
-- a single square (the middle row) and the roof (a triangle, a square and a triangle). The
-- pieces stand in their solved places; the minigame scatters and turns them.
Tangram = 
{ 
   Grid = "tangram/demo_grid.lua",
   Layout = { Image = "", Pos = { 0.468750, 0.375000 }, SpriteOffset = { 0, 0 }, },
   Pieces = 
   { 
      { Image = "", Pos = { 0.468750, 0.458333 }, SpriteOffset = { 0, 0 },
        Elements = { { Pos = { -0.0625, 0 }, Rotation = 0, Idx = 0 }, { Pos = { 0, 0 }, Rotation = 0, Idx = 0 },
                     { Pos = { 0.0625, 0 }, Rotation = 0, Idx = 0 } } },
      { Image = "", Pos = { 0.437500, 0.375000 }, SpriteOffset = { 0, 0 },
        Elements = { { Pos = { -0.03125, 0 }, Rotation = 0, Idx = 0 }, { Pos = { 0.03125, 0 }, Rotation = 0, Idx = 0 } } },
      { Image = "", Pos = { 0.531250, 0.375000 }, SpriteOffset = { 0, 0 },
        Elements = { { Pos = { 0, 0 }, Rotation = 0, Idx = 0 } } },
      { Image = "", Pos = { 0.468750, 0.291667 }, SpriteOffset = { 0, 0 },
        Elements = { { Pos = { -0.0625, 0 }, Rotation = 1, Idx = 1 }, { Pos = { 0, 0 }, Rotation = 0, Idx = 0 },
                     { Pos = { 0.0625, 0 }, Rotation = 0, Idx = 1 } } },
   }, 
}
