-- Pictures of the story steps; the demo has none yet.
Sprites = {
}
