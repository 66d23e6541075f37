-- Pictures of the game's animated items; the demo has none yet.
Sprites = {
}
