SFXGridData = { Looping = 0, SpawnContinuousC = 3 }
SFXGrid = {
   5,
   { Delay = 0.1, Lines = { 7, { From = { 0, 0 }, To = { 1, 0 } }, { From = { 1, 0 }, To = { 1, 3 } } } },
   { ParticleSystem = "effects/none.p2d", Progress = 2, Lines = { { From = { 0.5, 0.5 }, To = { 0.5, 0.5 } } } },
   "x",
}
