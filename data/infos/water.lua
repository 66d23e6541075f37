-- The demo's water surfaces: the fallback look and the harbour pond.
Water = {
  { Name = "old_style", Surface = "scenes/sky_bottom.png", ColorR = 0.55, ColorG = 0.65,
    ColorB = 0.8, Width = 60, Height = 60 },
  -- The pond spans the whole room: it stirs only where the player clicks, and gently, so the
  -- sky and its clouds behind it bend into rings instead of tearing into shards; no waves
  -- rise by themselves.
  { Name = "pond", Surface = "scenes/sky_bottom.png", ColorR = 0.3, ColorG = 0.5, ColorB = 0.6,
    WavePowerPressed = 10.0, WavePowerIdle = 0.0, Width = 48, Height = 36, RandomWave = false },
}
