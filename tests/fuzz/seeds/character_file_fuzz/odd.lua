Character = { Idle = "a", Animations = { "a", "a", 3, "b", "c" }, FadeIn = "x" }
a = { NextAnim = "a", Layers = { { Frames = {} }, 5, { WrapAnim = false, Frames = { 1, "p.png", { Anim = 2 } } } } }
b = "text"
c = { }
