-- Tripeaks layouts: one record per layout name (a minigame row's CustomData) and round.
Tripeaks = {
  -- Three peaks over levels/demo_tripeaks.lua, one deck of 52, two piles along the bottom.
  { Name = "demo", Round = 1, File = "levels/demo_tripeaks.lua", BGScene = "", Layer = -1,
    DeckC = 1, PileC = 2, CardBack = "tripeaks/back.png", CardFace = "card",
    CardShadow = "tripeaks/shadow.png", CardSelection = "tripeaks/selection.png",
    ShadowX = 4, ShadowY = 4, DeckOffsetX = 1, DeckOffsetY = 4, PileOffsetX = 12,
    PileOffsetY = 4, PileSpacing = 1 },
}
