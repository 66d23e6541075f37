-- Pictures of the match-3 wells; the demo has none yet.
Sprites = {
}
