-- The guide's pictures. Each is one frame; FrameTime (frames a second) sets how long a
-- character frame showing it lasts: one cycle of the sprite.
Sprites = {
   { Name = "guide_body", ImageFile = "character/guide_body_open.png", SpriteC = 1, FrameTime = 1 },
   { Name = "guide_blink", ImageFile = "character/guide_body_shut.png", SpriteC = 1, FrameTime = 8 },
   { Name = "guide_look", ImageFile = "character/guide_body_aside.png", SpriteC = 1, FrameTime = 1 },
   { Name = "guide_arm_down", ImageFile = "character/guide_arm_down.png", SpriteC = 1, FrameTime = 1 },
   { Name = "guide_arm_half", ImageFile = "character/guide_arm_half.png", SpriteC = 1, FrameTime = 6 },
   { Name = "guide_arm_up", ImageFile = "character/guide_arm_up.png", SpriteC = 1, FrameTime = 4 },
}
