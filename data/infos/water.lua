-- The demo's water surfaces: the fallback look and the harbour pond. The pond's grid lies over
-- the whole room and bends everything behind it by the waves' slopes, so its waves stay small:
-- a click stirs it gently, the moving cursor barely, and it makes no waves of its own.
Water = {
  { Name = "old_style", Surface = "scenes/sky_bottom.png", ColorR = 0.55, ColorG = 0.65,
    ColorB = 0.8, Width = 60, Height = 60 },
  { Name = "pond", Surface = "scenes/sky_bottom.png", ColorR = 0.3, ColorG = 0.5, ColorB = 0.6,
    WavePowerPressed = 10.0, WavePowerIdle = 2.0, Width = 48, Height = 36 },
}
