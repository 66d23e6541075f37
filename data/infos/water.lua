-- The demo's water surfaces: the fallback look and the harbour pond.
Water = {
  { Name = "old_style", Surface = "scenes/sky_bottom.png", ColorR = 0.55, ColorG = 0.65,
    ColorB = 0.8, Width = 60, Height = 60 },
  { Name = "pond", Surface = "scenes/sky_bottom.png", ColorR = 0.3, ColorG = 0.5, ColorB = 0.6,
    WavePowerPressed = 120.0, WavePowerIdle = 12.0, Width = 48, Height = 36, RandomWave = true,
    IntervalMin = 1.5, IntervalMax = 4.0 },
}
