-- The harbour shop, open from the start.
Shop = {
   { Name = "harbourshop", Room = "shop001", MusicSet = "menu" },
}
-- The shop's furniture: a default rug, two rugs to buy in its place, and a unique lamp.
ShopItems = {
   { Name = "shop001_rug", Group = "rug", Shop = "harbourshop" },
   { Name = "shop001_rug_red", Group = "rug", Shop = "harbourshop", Cost = 200,
     Purchase = "RUG_RED_BOUGHT", RevealFX = "sparkle" },
   { Name = "shop001_rug_blue", Group = "rug", Shop = "harbourshop", Cost = 350,
     Purchase = "RUG_BLUE_BOUGHT", RevealFX = "sparkle" },
   { Name = "shop001_lamp", Group = "lamp", Shop = "harbourshop", Cost = 500, IsUnique = true,
     Purchase = "OPENFORBUSINESS_TRIG", RevealFX = "sparkle" },
}
-- Special items: a coin paying money anywhere, a dog treat, a request needing the key.
SpecialItems = {
   { Name = "coin", Money = 25, MoneyFX = "sparkle" },
   { Name = "doggytreat", Game = "demo_room, demo_room2", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   { Name = "request", Game = "demo_room", ReqItem = "key" },
}
-- The puzzle hall's well.
Match3 = {
   { Name = "match3_demo", Well = "levels/demo_well.lua", BlockSizeX = 32, BlockSizeY = 32,
     blue = 12, green = 12, red = 12, yellow = 12, turqoise = 8 },
}
