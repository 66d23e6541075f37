-- Mist rising over the lamp: a slow grey drift, a denser "steam" state and a dark "smoke".
Smoke = {
  DefaultState = "drift",
  States = {
    { Name = "drift", TextureSet = "mist", SetC = 3, RebirthC = 3, XFadeBirthC = 2,
      GenTime = 0.8, FadeMin = 1.5, FadeMax = 3.0, RotSpeed = 20, IsRotating = true,
      Color = { 0.85, 0.9, 1.0, 0.7 }, MinSpeed = { -0.01, -0.03 }, MaxSpeed = { 0.01, -0.015 } },
    { Name = "steam", TextureSet = "mist", SetC = 3, RebirthC = 2, GenTime = 0.3,
      FadeMin = 1.0, FadeMax = 2.0, Color = { 1, 1, 1, 0.9 },
      MinSpeed = { -0.02, -0.06 }, MaxSpeed = { 0.02, -0.03 } },
    { Name = "smoke", TextureSet = "mist", SetC = 3, GenTime = 0.6, FadeMin = 2.0,
      FadeMax = 3.5, Color = { 0.2, 0.2, 0.25, 0.8 },
      MinSpeed = { 0.0, -0.03 }, MaxSpeed = { 0.02, -0.02 } },
  },
}
