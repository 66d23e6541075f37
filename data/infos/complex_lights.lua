-- Complex lights (COMPLEX_LIGHT with Var1 naming the table): the dark cellar lit by the lamp
-- held on the cursor, with candles that come on as the player finds them.
cellar = {
  LightImg = "decals/spr_glow_007.png",
  LightItem = "lamp",
  LightCursor = "",
  KeywordDone = "CELLAR_LIT",
  FadeOutTime = 1.5,
  Lights = {
    { Image = "decals/spr_glow_007.png", Keyword = "", Item = "cup" },
    { Image = "decals/spr_glow_007.png", Keyword = "KEY_FOUND", Item = "chest" },
  },
}
