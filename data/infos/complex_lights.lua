-- Complex lights (COMPLEX_LIGHT with Var1 naming the table): the library's trapdoor darkens
-- the room into the cellar's gloom, with a light at the mouse; the candle on the left shelf
-- burns at once, the one on the right once it is lit; opening the shutters ends it.
cellar = {
  LightImg = "decals/spr_glow_007.png",
  LightItem = "",
  LightCursor = "",
  KeywordDone = "CELLAR_LIT",
  FadeOutTime = 1.5,
  Lights = {
    { Image = "decals/spr_glow_007.png", Keyword = "", Item = "candle_1" },
    { Image = "decals/spr_glow_007.png", Keyword = "LIBRARY_CANDLE", Item = "candle_2" },
  },
}
