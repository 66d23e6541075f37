-- The distribution's splash pages, played while the game starts. A click or a key cuts a
-- page short.
Pages = {
   { Type = "sprite", Image = "splash_logo", FadeIn = 0.3, StayTime = 0.6, FadeOut = 0.3 },
   { Type = "video", Image = "intro_b", FadeIn = 0.2, FadeOut = 0.2 },
}
