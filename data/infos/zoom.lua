-- The spyglass view: the lens shows the room under it one and a half times larger, inside
-- the round mask, framed by the spyglass ring.
Zoom = {
  { Name = "spyglass", Image = "rooms/spyglass.png", Mask = "rooms/spyglass_mask.png",
    ScaleX = 1.5, ScaleY = 1.5 },
}
