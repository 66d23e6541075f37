-- The demo link match: a house of five nodes; the nodes start scattered and go back so
-- that the lines draw the house again.
Waypoints = {
  { UID = 1, Pos = { 0.500000, 0.195312 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 2, Pos = { 0.390625, 0.338542 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 3, Pos = { 0.609375, 0.338542 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 4, Pos = { 0.390625, 0.585938 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 5, Pos = { 0.609375, 0.585938 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
}
Links = {
  { LinkFrom = 1, LinkTo = 2 },
  { LinkFrom = 1, LinkTo = 3 },
  { LinkFrom = 2, LinkTo = 3 },
  { LinkFrom = 2, LinkTo = 4 },
  { LinkFrom = 3, LinkTo = 5 },
  { LinkFrom = 4, LinkTo = 5 },
}
