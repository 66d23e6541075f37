BGScene = {
   Info = { BackgroundImg = "b.png" },
   Background = {
      { Type = "pandecal", Pos = { 0.9, 0.2 }, Size = { 0.2, 0.1 }, Dir = { 0.5, 0 },
        SpriteImg = "b.png", Alpha = 0.7, Additive = 1 },
      { Type = "RotDecal", Dir = { 0.1, 0.1 }, Sort = -1, SpriteImg = "a.png" },
      { Type = "bobdecal", Dir = { 0.1, 0.3 }, SpriteImg = "b.png", Rotation = 30 },
      { Type = "uvdecal", Dir = { 1, -1 }, SpriteImg = "b.png" },
      { Type = "glowdecal", SpriteImg = "b.png" },
      { Type = "biped", Biped = "walk", Flipped = true },
      { Type = "softbody", Softbody = "flag.sbd" },
      { Type = "partsys", PartSys = "fx.p2d" },
      { Type = "" }, 7, { Type = "gizmo" },
   },
}
