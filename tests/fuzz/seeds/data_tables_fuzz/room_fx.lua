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
-- Far lightning over the night sky: bursts of one to three strikes every 6 to 12 seconds.
Lightning = {
  Image = "effects/bolt.png",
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
-- Page-flip books: each names the room items that make its pages and their base names; a
-- page gives every page item its base name followed by the page number ("log_l001").
Book = {
  { Name = "logbook", Duration = 0.8, PageCount = 3, StartPage = 1,
    ItemList = "logbook_left[log_l], logbook_right[log_r]" },
}
-- Small animals of the rooms: a picture or a biped that glides between two points.
Critter = {
  { Name = "mouse", IsBiped = false, MoveIdle = false, AlignPath = false, MoveTime = 2.5,
    StartPoint = -1, IdleAnim = "", MoveAnim = "", Movement = "", OnClick = "" },
}
