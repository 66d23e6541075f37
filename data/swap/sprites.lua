-- Pictures of the picture-swap minigames; the demo has none yet.
Sprites = {
}
