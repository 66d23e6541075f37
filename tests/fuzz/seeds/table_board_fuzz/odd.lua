TableTop = { Width = 0, Height = 3, Layers = {
  { Tiles = { { X = 0, Y = 0, Name = 'a', Value = 1 }, { X = 0, Y = 1, Name = 'b' }, 'junk' } },
  'junk',
  { LayerID = 5, Tiles = { { Y = 2 } } } },
  Decos = { { Image = 'a.png' }, { Pos = { -1, 2 }, Rotation = -7, Layer = 9 } } }
