-- The harbour shop, open from the start; the quay and lighthouse shops belong to the full
-- game: the demo never sets their keywords, so the choice of shop never opens and Play goes
-- straight to the harbour shop.
Shop = {
   { Name = "harbourshop", Room = "shop001", MusicSet = "menu" },
   { Name = "quayshop", Room = "shop001", MusicSet = "menu", Unlock = "FULLGAME_QUAYSHOP_TRIG" },
   { Name = "lighthouseshop", Room = "shop001", MusicSet = "menu",
     Unlock = "FULLGAME_LIGHTHOUSESHOP_TRIG" },
}
