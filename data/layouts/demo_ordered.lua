-- Where the ordered and multi-round jigsaws' pieces are scattered.
Waypoints = {
  { UID = 1, Pos = { 0.146484, 0.260417 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 2, Pos = { 0.146484, 0.598958 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 3, Pos = { 0.853516, 0.260417 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 4, Pos = { 0.853516, 0.598958 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
}
