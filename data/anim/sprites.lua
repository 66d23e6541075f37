-- The fireflies of anim/fireflies.lua: bright while flying, dim while resting.
Sprites = {
   { Name = "firefly_glow", ImageFile = "anim/firefly_glow.png", SpriteC = 1 },
   { Name = "firefly_dim", ImageFile = "anim/firefly_dim.png", SpriteC = 1 },
}
