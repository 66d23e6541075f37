-- Where the game's jigsaw throws its pieces: two left and two right of the frame.
Waypoints = {
  { UID = 1, Pos = { 0.146484, 0.260417 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 2, Pos = { 0.146484, 0.520833 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 3, Pos = { 0.853516, 0.260417 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
  { UID = 4, Pos = { 0.853516, 0.520833 }, Type = 0, Rot = 0.0, Layer = -1, Alignment = 0 },
}
