-- Pictures of the swap minigames: the sprite swap's lamps, one name per lamp and colour
-- (each lamp shows the colour named by its suffix).
Sprites = {
   { Name = "lamp1_red", ImageFile = "swap/gem_red.png", SpriteC = 1 },
   { Name = "lamp1_green", ImageFile = "swap/gem_green.png", SpriteC = 1 },
   { Name = "lamp1_blue", ImageFile = "swap/gem_blue.png", SpriteC = 1 },
   { Name = "lamp2_red", ImageFile = "swap/gem_red.png", SpriteC = 1 },
   { Name = "lamp2_green", ImageFile = "swap/gem_green.png", SpriteC = 1 },
   { Name = "lamp2_blue", ImageFile = "swap/gem_blue.png", SpriteC = 1 },
   { Name = "lamp3_red", ImageFile = "swap/gem_red.png", SpriteC = 1 },
   { Name = "lamp3_green", ImageFile = "swap/gem_green.png", SpriteC = 1 },
   { Name = "lamp3_blue", ImageFile = "swap/gem_blue.png", SpriteC = 1 },
}
