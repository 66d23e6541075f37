Tangram = { Grid = 'tangram/g.lua', Layout = { Pos = { 0.5, 0.5 } }, Pieces = {
  { Pos = { 0.35, 0.3 }, Elements = { { Pos = { -0.05, 0 }, Idx = 0 }, { Pos = { 0.05, 0 }, Idx = 0 } } },
  { Pos = { 0.6, 0.6 }, Elements = { { Pos = { 0, 0 }, Rotation = 1, Idx = 1 }, { Pos = { 0, 0 }, Idx = 9 } } } } }
