-- The demo link maze: two junctions (2 and 4) on a vertical track; the blue arrow starts
-- top left and wants the bottom end (7), the red one starts at the left of the lower
-- junction and wants the top right (3). Empty slots have type 1.
Waypoints = {
  { UID = 1, Pos = { 0.292969, 0.260417 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 2, Pos = { 0.500000, 0.260417 }, Type = 1, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 3, Pos = { 0.707031, 0.260417 }, Type = 1, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 4, Pos = { 0.500000, 0.520833 }, Type = 1, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 5, Pos = { 0.707031, 0.520833 }, Type = 1, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 6, Pos = { 0.292969, 0.520833 }, Type = 0, Rot = 0.0, Layer = 5, Alignment = 0 },
  { UID = 7, Pos = { 0.500000, 0.755208 }, Type = 1, Rot = 0.0, Layer = 5, Alignment = 0 },
}
Links = {
  { LinkFrom = 1, LinkTo = 2 },
  { LinkFrom = 2, LinkTo = 3 },
  { LinkFrom = 2, LinkTo = 4 },
  { LinkFrom = 4, LinkTo = 5 },
  { LinkFrom = 4, LinkTo = 6 },
  { LinkFrom = 4, LinkTo = 7 },
}
