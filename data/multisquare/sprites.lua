-- Pictures of the multisquare minigames; the demo has none yet.
Sprites = {
}
