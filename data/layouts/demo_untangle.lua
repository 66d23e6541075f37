-- The demo untangle, round 1: six nodes on a ring joined in a cycle; nodes 2 and 3 sit
-- in each other's places, so the lines 1-2 and 3-4 cross.
Waypoints = {
  { UID = 1, Pos = { 0.500000, 0.169271 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 2, Pos = { 0.669146, 0.559896 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 3, Pos = { 0.669146, 0.299479 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 4, Pos = { 0.500000, 0.690104 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 5, Pos = { 0.330854, 0.559896 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 6, Pos = { 0.330854, 0.299479 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
}
Links = {
  { LinkFrom = 1, LinkTo = 2 },
  { LinkFrom = 2, LinkTo = 3 },
  { LinkFrom = 3, LinkTo = 4 },
  { LinkFrom = 4, LinkTo = 5 },
  { LinkFrom = 5, LinkTo = 6 },
  { LinkFrom = 6, LinkTo = 1 },
}
