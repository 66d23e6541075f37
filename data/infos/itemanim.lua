-- Speeds of the minigames' item animations.
ItemAnim = {
  { Name = "float", RandomMoveSpeed = 20, MoveToFoundSlotSpeed = 400, RotationSpeed = 30 },
  -- Wandering items ("move[drift]"): a slow drift, a quick trip to the found place.
  { Name = "drift", RandomMoveSpeed = 0.12, MoveToFoundSlotSpeed = 0.8, RotationSpeed = 120 },
}
