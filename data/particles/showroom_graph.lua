-- The showroom's spark path: one graph along the top of the wall, walked once a second and
-- walked again when done. Points are screen fractions.
SFXGridData = { Looping = 1, SpawnContinuousC = -1 }
SFXGrid = {
  { ParticleSystem = "particles/sparkles.p2d", Delay = 0.0, Progress = 1.0,
    Lines = {
      { From = { 0.150, 0.045 }, To = { 0.400, 0.030 } },
      { From = { 0.400, 0.030 }, To = { 0.650, 0.055 } },
      { From = { 0.650, 0.055 }, To = { 0.900, 0.035 } },
    } },
}
