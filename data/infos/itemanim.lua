-- Speeds of the minigames' item animations.
ItemAnim = {
  { Name = "float", RandomMoveSpeed = 20, MoveToFoundSlotSpeed = 400, RotationSpeed = 30 },
}
