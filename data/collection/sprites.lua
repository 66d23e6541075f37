-- Pictures of the collection screens; the demo has none yet.
Sprites = {
}
