-- The puzzle sprites the editor's item picker lists ("sprites/sprites.lua" loads the image a
-- new object starts with).
Sprites = {
   { Name = "default_puzzle_image", ImageFile = "puzzle/default.png", SpriteC = 1 },
   { Name = "puzzle_wheel", ImageFile = "puzzle/wheel.png", SpriteC = 1 },
   { Name = "puzzle_gem", ImageFile = "puzzle/gem.png", SpriteC = 1 },
   { Name = "puzzle_knob", ImageFile = "puzzle/knob.png", SpriteC = 1 },
   { Name = "puzzle_tile_a", ImageFile = "puzzle/tile_a.png", SpriteC = 1 },
   { Name = "puzzle_tile_b", ImageFile = "puzzle/tile_b.png", SpriteC = 1 },
}
