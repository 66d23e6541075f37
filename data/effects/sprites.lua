-- Pictures of the game's effects; the demo's particle files name their own.
Sprites = {
}
