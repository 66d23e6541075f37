-- Where the jigsaw table's pieces are scattered: left and right of the frame and below it.
Waypoints = {
  { UID = 1, Pos = { 0.146484, 0.156250 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 2, Pos = { 0.146484, 0.351562 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 3, Pos = { 0.146484, 0.546875 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 4, Pos = { 0.853516, 0.156250 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 5, Pos = { 0.853516, 0.351562 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 6, Pos = { 0.853516, 0.546875 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 7, Pos = { 0.371094, 0.742188 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 8, Pos = { 0.500000, 0.742188 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 9, Pos = { 0.628906, 0.742188 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
}
