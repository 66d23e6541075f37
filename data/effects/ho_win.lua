-- The demo search's end delay: sparks run along the table and the top of the list.
SFXGridData = { Looping = 0, SpawnContinuousC = -1 }
SFXGrid = {
  {
    ParticleSystem = "effects/burst.p2d",
    Delay = 0.1,
    Progress = 1.5,
    Lines = {
      { From = { 0.2, 0.5 }, To = { 0.8, 0.5 } },
      { From = { 0.82, 0.14 }, To = { 0.99, 0.14 } },
    },
  },
}
