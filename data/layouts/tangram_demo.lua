-- Where the demo tangram's pieces are scattered: the four corners around the outline.
Waypoints = {
  { UID = 1, Pos = { 0.170000, 0.300000 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 2, Pos = { 0.830000, 0.300000 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 3, Pos = { 0.170000, 0.700000 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 4, Pos = { 0.830000, 0.700000 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
}
