SoundMap = { { Name = "a", Type =
