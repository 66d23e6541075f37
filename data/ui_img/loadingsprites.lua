-- Sprites of the loading screen: the demo loads fast enough to need none.
Sprites = {
}
