SplineAnim = {
  { Name = "glide", Speed = 0.04, FoundSpeed = 0.3, WaypointType = 0, UseLinks = true, Rotate = true },
  { Name = "glide", Speed = 9 },
  { Speed = 1 },
  { Name = 5, WaypointType = "x", UseLinks = 0 },
}
