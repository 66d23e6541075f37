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
   -- The lamp room's lamps, dark and lit: the gallery's lamps that stay lit switch between them.
   { Name = "simon_red", ImageFile = "collection/lamp_red.png", SpriteC = 1 },
   { Name = "simon_green", ImageFile = "collection/lamp_green.png", SpriteC = 1 },
   { Name = "simon_blue", ImageFile = "collection/lamp_blue.png", SpriteC = 1 },
   { Name = "simon_yellow", ImageFile = "collection/lamp_yellow.png", SpriteC = 1 },
   { Name = "simon_red_lit", ImageFile = "collection/lamp_red_lit.png", SpriteC = 1 },
   { Name = "simon_green_lit", ImageFile = "collection/lamp_green_lit.png", SpriteC = 1 },
   { Name = "simon_blue_lit", ImageFile = "collection/lamp_blue_lit.png", SpriteC = 1 },
   { Name = "simon_yellow_lit", ImageFile = "collection/lamp_yellow_lit.png", SpriteC = 1 },
}
