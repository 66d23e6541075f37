-- Shared pictures of the game; the demo has none yet.
Sprites = {
}
