-- Decal pictures of the rooms; the demo's rooms draw theirs from their own folders.
Sprites = {
}
