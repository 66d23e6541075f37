-- The demo's room ambience: a looping sound and random sound effects.
AmbientSFX = {
  { Name = "harbour", AmbientLoop = "campfire", SFX_1 = "button_rollover", IntervalMin = 4,
    IntervalMax = 9 },
  { Name = "lighthouse", AmbientLoop = "campfire", SFX_1 = "button_press",
    SFX_3 = "button_rollover" },
}
