Volumes = { { ID = 4, Volumes = { { Min = {0, 0.5}, Max = {1, 0.5} }, { Min = {0, 0} } } },
            { ID = 5, Volumes = { { Min = {0.2, 0}, Max = {0.4, 0.2} }, 3 } }, 'junk' }
Paths = { { ID = 2, Spline = { { Pos = {0, 0} } } },
          { ID = 2, Spline = { { Pos = {0, 0} }, 7, { Pos = {1, 0} }, { Pos = {1, 0} } } } }
Objects = {
  { Type = 'lever', ID = 3 },
  { Type = 'pickup', ID = 3, Vis = 'item', idle = 'vase', SnapDistance = 1e30,
    Volumes = { { ID = 5, Correct = true }, { ID = 9, Correct = 1 }, 'x' } },
  { Type = 'swap', ID = -7, Size = {-1, 2}, Volumes = { { ID = 4, Correct = 1 }, { ID = 5 } } },
  { Type = 'swap', Pos = {0.3, 0.1}, Volumes = { { ID = 5 } } },
  { Type = 'pivot', Rotation = 1e9, InitialRotation = -1e9, SnapAngle = 1e-20,
    Vis = 'biped', start = 'dog_active_idle' },
  { Type = 'slider', Path = { ID = 2 }, Vis = 'sprite', idle = 'missing.png' },
  { Type = 'slider', Path = 2 },
}
