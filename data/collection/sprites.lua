-- Pictures of the memory table's cards: each card's face and its back ("_back").
Sprites = {
   { Name = "card_sun", ImageFile = "collection/card_sun.png", SpriteC = 1 },
   { Name = "card_moon", ImageFile = "collection/card_moon.png", SpriteC = 1 },
   { Name = "card_star", ImageFile = "collection/card_star.png", SpriteC = 1 },
   { Name = "card_leaf", ImageFile = "collection/card_leaf.png", SpriteC = 1 },
   -- The pair table deals each card as two copies, "a" and "b".
   { Name = "card_suna", ImageFile = "collection/card_sun.png", SpriteC = 1 },
   { Name = "card_sunb", ImageFile = "collection/card_sun.png", SpriteC = 1 },
   { Name = "card_moona", ImageFile = "collection/card_moon.png", SpriteC = 1 },
   { Name = "card_moonb", ImageFile = "collection/card_moon.png", SpriteC = 1 },
   { Name = "card_stara", ImageFile = "collection/card_star.png", SpriteC = 1 },
   { Name = "card_starb", ImageFile = "collection/card_star.png", SpriteC = 1 },
   { Name = "card_sun_back", ImageFile = "collection/card_back.png", SpriteC = 1 },
   { Name = "card_moon_back", ImageFile = "collection/card_back.png", SpriteC = 1 },
   { Name = "card_star_back", ImageFile = "collection/card_back.png", SpriteC = 1 },
   { Name = "card_leaf_back", ImageFile = "collection/card_back.png", SpriteC = 1 },
   -- The small pictures the gallery's matched pairs fly as (each copy's icon).
   { Name = "icon_card_suna_sm", ImageFile = "collection/icon_card_sun_fly.png", SpriteC = 1 },
   { Name = "icon_card_sunb_sm", ImageFile = "collection/icon_card_sun_fly.png", SpriteC = 1 },
   { Name = "icon_card_moona_sm", ImageFile = "collection/icon_card_moon_fly.png", SpriteC = 1 },
   { Name = "icon_card_moonb_sm", ImageFile = "collection/icon_card_moon_fly.png", SpriteC = 1 },
   { Name = "icon_card_stara_sm", ImageFile = "collection/icon_card_star_fly.png", SpriteC = 1 },
   { Name = "icon_card_starb_sm", ImageFile = "collection/icon_card_star_fly.png", SpriteC = 1 },
}
