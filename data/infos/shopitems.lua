-- The shop's furniture: a default rug, two rugs to buy in its place, and a unique lamp.
-- Buying the last of them sets the achievement keyword "OPENFORBUSINESS_TRIG".
ShopItems = {
   { Name = "shop001_rug", Group = "rug", Shop = "harbourshop" },
   { Name = "shop001_rug_red", Group = "rug", Shop = "harbourshop", Cost = 200,
     Purchase = "RUG_RED_BOUGHT", RevealFX = "sparkle" },
   { Name = "shop001_rug_blue", Group = "rug", Shop = "harbourshop", Cost = 350,
     Purchase = "RUG_BLUE_BOUGHT", RevealFX = "sparkle" },
   { Name = "shop001_lamp", Group = "lamp", Shop = "harbourshop", Cost = 500, IsUnique = true,
     Purchase = "LAMP_BOUGHT", RevealFX = "sparkle" },
}
