SoundMap = { { Name = "a", Type = "music", Set = "x" }, { Name = "A", Type = "music", Set = "X" } }
