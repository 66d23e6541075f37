SoundBank = "sounds"
SoundMap = { Name = "loose", Type = "loop" }
