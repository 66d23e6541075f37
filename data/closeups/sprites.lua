-- Pictures of the close-up minigames; the demo has none yet.
Sprites = {
}
