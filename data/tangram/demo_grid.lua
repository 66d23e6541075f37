-- The demo tangram's grid: a 64-pixel square and a right triangle, both on a lattice of
-- 64-pixel steps (0.0625 of the width, 0.083333 of the height); the triangle is seeded in all
-- four quarter turns. Pictures come from tools/make_demo_tangram.py.
TangramGrid = 
{ 
   RotationCount = 4,
   ElementBases = 
   { 
      { Image = "tangram/tan_square.png", RotationCount = 1, },
      { Image = "tangram/tan_tri.png", RotationCount = 4, },
   }, 
   Elements = 
   { 
      { ElementBase = 0, Rotation = 0, Pos = { 0.406250, 0.375000 },
        Displacements = { { x = 0.0625, y = 0 }, { x = -0.0625, y = 0 }, { x = 0, y = 0.083333 }, { x = 0, y = -0.083333 } } },
      { ElementBase = 1, Rotation = 0, Pos = { 0.406250, 0.375000 },
        Displacements = { { x = 0.0625, y = 0 }, { x = -0.0625, y = 0 }, { x = 0, y = 0.083333 }, { x = 0, y = -0.083333 } } },
      { ElementBase = 1, Rotation = 1, Pos = { 0.406250, 0.375000 },
        Displacements = { { x = 0.0625, y = 0 }, { x = -0.0625, y = 0 }, { x = 0, y = 0.083333 }, { x = 0, y = -0.083333 } } },
   }, 
}
