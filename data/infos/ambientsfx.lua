-- The demo's room ambience: a looping sound and random sound effects (sounds of the place,
-- never a button's click).
AmbientSFX = {
  { Name = "harbour", AmbientLoop = "campfire", SFX_1 = "gull", IntervalMin = 4,
    IntervalMax = 9 },
  { Name = "lighthouse", AmbientLoop = "campfire", SFX_1 = "gull",
    SFX_3 = "buoy_bell" },
}
