Transient_Background = { Image = 'a.png' }
Transient = { { Image = '' }, { Pos = { 1, 1 } }, 'x', { Image = 'missing.png', Layer = -3 } }
