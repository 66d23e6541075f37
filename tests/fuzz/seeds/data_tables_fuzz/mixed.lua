Items = { { Name = 'a', Group = 'x.y', Connections = 'b;c' }, 'skip', [5] = { Name = 'A' } }
Room = { { Name = 'r', ScrollSpeed = 'fast' } }
Combinations = { { ItemA = 'a', ItemB = 'b' }, { ItemA = 'A', ItemB = 'B' } }
ItemList = { { Name = 'l', Item = 'd', FromIdx = 0, ToIdx = 2, Params = 'p[1]', ImageSet = 'i,j[k]' },
  { Name = 'l', Item = 'e', FromIdx = 0, ToIdx = 99999999 } }
Help = { { Title = 't' }, { Title = 'T' } }
AmbientSFX = { { Name = 'n', SFX_2 = 's', SFX_11 = 'u' } }
