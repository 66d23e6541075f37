-- The spyglass view.
Zoom = {
  { Name = "spyglass", Image = "spyglass_view", Mask = "spyglass_mask", ScaleX = 2, ScaleY = 2 },
}
