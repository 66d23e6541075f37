-- The splash pages' pictures.
Sprites = {
   { Name = "splash_logo", ImageFile = "distro/splash_logo.png", SpriteC = 1 },
}
