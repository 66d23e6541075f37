TangramGrid = { RotationCount = 4, ElementBases = { { Image = 'a.png', RotationCount = 1 }, { Image = 'b.png', RotationCount = 2 } },
  Elements = { { ElementBase = 0, Rotation = 1, Pos = { 0.3, 0.3 }, Displacements = { { x = 0.1, y = 0 }, { x = 0, y = 0.1 } } },
  { ElementBase = 1, Pos = { 0.5, 0.5 }, Displacements = {} } } }
