VideoSettings = { Looping = 0, DisableMask = 1 }
