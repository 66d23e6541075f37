-- The demo untangle, round 2: the ring again, nodes 3 and 4 swapped (lines 2-3 and 4-5
-- cross).
Waypoints = {
  { UID = 1, Pos = { 0.500000, 0.169271 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 2, Pos = { 0.669146, 0.299479 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 3, Pos = { 0.500000, 0.690104 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 4, Pos = { 0.669146, 0.559896 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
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
