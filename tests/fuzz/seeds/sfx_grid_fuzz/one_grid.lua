SFXGridData = 
{ 
   Looping = 1,
   SpawnContinuousC = -1,
}

SFXGrid = 
{ 
   { 
      ParticleSystem = "",
      Delay = 0.500000,
      Progress = 10.000000,
      Lines = 
      { 
         { 
            From = { 0.100000, 0.200000 },
            To = { 0.300000, 0.400000 },
         }, 
      }, 
   }, 
}

