Waypoints = { { Pos = { 0.1, 0.1 }, Layer = 0 }, 'x', { UID = 7, Pos = { 0.2 } }, { UID = 1e300 } }
Links = { { LinkFrom = 7, LinkTo = 7 }, { LinkFrom = 1, LinkTo = 7 }, 5 }
Paths = { { 7 }, { 1, 7, 1, 0/0, 'a' }, 'y' }
Volumes = { { From = { 0.5, 0.5 }, To = { 0.5, 0.5 } }, { From = { 0.9, 0.1 }, To = { 0.1, 0.9 }, Type = -4 } }
