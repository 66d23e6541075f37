-- Far lightning over the night sky: bursts of one to three strikes every 6 to 12 seconds.
Lightning = {
  Image = "effects/lightning.png",
  MinInterval = 6.0, MaxInterval = 12.0,
  MinTrigger = 1, MaxTrigger = 3,
  Jitter = 0.12, JitterReduction = 0.35, Recursions = 5,
  BranchProb = 35, BranchDeviation = 0.25, BranchAlpha = 0.35, BranchLength = 0.5,
  Duration = 0.08, RepeatC = 3, RayWidth = 2.0,
  Color = { 0.85, 0.9, 1.0, 1.0 },
  Bolts = {
    { From = { 0.15, 0.0 }, To = { 0.22, 0.3 } },
    { From = { 0.55, 0.0 }, To = { 0.48, 0.25 } },
    { From = { 0.8, 0.0 }, To = { 0.86, 0.28 } },
  },
}
