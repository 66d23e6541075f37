-- Background pictures of the game's screens; the demo's scenes name their own.
Sprites = {
}
