Tripeaks = {
  { Name = "demo", Round = 1, File = "levels/demo_tripeaks.lua", DeckC = 1, PileC = 2,
    CardBack = "tripeaks/back.png", CardFace = "card", ShadowX = 4, PileSpacing = 1 },
  { Name = "Demo", Round = 2, DeckC = 0 },
}
Anim = {
  { Name = "deal", Duration = 0.4, Delay = 0.05, RotateC = 1, RenderDelay = false },
  { Name = "slide", Duration = 0.3 },
}
