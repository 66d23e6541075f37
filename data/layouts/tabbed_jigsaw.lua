-- The tabbed jigsaw's slots: three places along the top where dealt pieces wait.
Waypoints = {
  { UID = 1, Pos = { 0.250000, 0.143229 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 2, Pos = { 0.500000, 0.143229 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 3, Pos = { 0.750000, 0.143229 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
}
