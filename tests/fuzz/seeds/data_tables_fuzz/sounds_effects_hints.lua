Sounds = { { Name = 'k', OnPickup = 'A:a[sting], b', OnUse = 'c', OnUse_Type = 'loop' },
  { Name = 'g', Type = 'GROUP', ActiveLoop = 'x:y:z[', FromIdx = 1, ToIdx = 2, Variation = 2 },
  { Name = 'h', FromIdx = 0, ToIdx = 2147483647 } }
Minigames = { { Name = 'm', Type = 't', Parameters = 'S[1],T[x]', Param1 = 'S', Value1 = 2,
  Param3 = 'gap' }, { Name = 'M', Type = 'u' } }
Effects = { { Name = 'e', Type = 'part', Items = 'a, b/c|d' }, { Name = 'n' } }
Transitions = { { RoomFrom = 'a', RoomTo = 'b' }, { RoomTo = 'c' } }
ItemAnim = { { Name = 'f', RotationSpeed = 'fast' } }
VideoAnim = { { Name = 'v', Frames = '30, 10|x|-2' } }
Hints = { { Name = 'h', Keyword1 = 'a', Desc1 = 'd', Keyword3 = 'c', Room1 = 'r' } }
GlobalHints = { { Hint = 'x', IncludeKeywords = 'a; b|c' }, 7, { Hint = 'z' } }
