-- The demo link puzzle: six slots in two rows joined in a ring with a bar across the
-- middle; the slot of type 1 starts empty.
Waypoints = {
  { UID = 1, Pos = { 0.371094, 0.325521 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 2, Pos = { 0.500000, 0.325521 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 3, Pos = { 0.628906, 0.325521 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 4, Pos = { 0.371094, 0.546875 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 5, Pos = { 0.500000, 0.546875 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 6, Pos = { 0.628906, 0.546875 }, Type = 1, Rot = 0.0, Layer = 5, Alignment = 0 },
}
Links = {
  { LinkFrom = 1, LinkTo = 2 },
  { LinkFrom = 2, LinkTo = 3 },
  { LinkFrom = 3, LinkTo = 6 },
  { LinkFrom = 6, LinkTo = 5 },
  { LinkFrom = 5, LinkTo = 4 },
  { LinkFrom = 4, LinkTo = 1 },
  { LinkFrom = 2, LinkTo = 5 },
}
