-- The demo dog's pictures: bone images and clothing.
Sprites = {
   { Name = "dog_body_tan", ImageFile = "gfx/dog_body_tan.png", SpriteC = 1 },
   { Name = "dog_head_tan", ImageFile = "gfx/dog_head_tan.png", SpriteC = 1 },
   { Name = "dog_tail_tan", ImageFile = "gfx/dog_tail_tan.png", SpriteC = 1 },
   { Name = "dog_leg", ImageFile = "gfx/dog_leg.png", SpriteC = 1 },
   { Name = "dog_neck", ImageFile = "gfx/dog_neck.png", SpriteC = 1 },
   { Name = "dog_collar_red", ImageFile = "gfx/dog_collar_red.png", SpriteC = 1 },
   -- The coat a dog shows when no pet names its colouring (a biped drawn on its own).
   { Name = "dog_body", ImageFile = "gfx/dog_body_tan.png", SpriteC = 1 },
   { Name = "dog_head", ImageFile = "gfx/dog_head_tan.png", SpriteC = 1 },
   { Name = "dog_tail", ImageFile = "gfx/dog_tail_tan.png", SpriteC = 1 },
}
