-- How the gliding item animation ("spline_move") moves a search's items: the aquarium's fish
-- glide slowly from place to place along the links of their layout.
SplineAnim = {
  { Name = "aquarium_glide", Speed = 0.06, FoundSpeed = 0.4, WaypointType = 0, UseLinks = true,
    Rotate = false },
}
