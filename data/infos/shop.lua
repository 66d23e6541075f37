-- The harbour shop, open from the start.
Shop = {
   { Name = "harbourshop", Room = "shop001", MusicSet = "menu" },
}
