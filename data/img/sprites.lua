-- Shared pictures of the game: the library's logbook pages and its mouse.
Sprites = {
   -- The library's pictures (tools/make_demo_library_images.py).
   { Name = "log_l001", ImageFile = "library/log_l001.png", SpriteC = 1 },
   { Name = "log_r001", ImageFile = "library/log_r001.png", SpriteC = 1 },
   { Name = "log_l002", ImageFile = "library/log_l002.png", SpriteC = 1 },
   { Name = "log_r002", ImageFile = "library/log_r002.png", SpriteC = 1 },
   { Name = "log_l003", ImageFile = "library/log_l003.png", SpriteC = 1 },
   { Name = "log_r003", ImageFile = "library/log_r003.png", SpriteC = 1 },
   { Name = "mouse", ImageFile = "library/mouse.png", SpriteC = 1 },
   { Name = "mouse_run", ImageFile = "library/mouse_run.png", SpriteC = 1 },
   -- End of the library's pictures.
}
