-- The demo's item lists: the hidden objects of each room's search, and a black list of items
-- a room removes.
ItemList = {
  { Name = "demo_room_ho", Item = "cup" },
  { Name = "demo_room_ho", Item = "feather" },
  { Name = "demo_room_ho", Item = "shell" },
  { Name = "demo_room_ho", Item = "clock" },
  { Name = "demo_room_ho", Item = "bottle" },
  { Name = "demo_room_ho", Item = "ribbon" },
  { Name = "demo_room_ho", Item = "bell", Params = "Points[10]" },
  { Name = "demo_room_ho", Item = "dice", RoundMin = 1, RoundMax = 2 },
  { Name = "demo_room_ho", Item = "buttons", IsGroup = true, GroupC = 3 },
  { Name = "demo_room2_ho", Item = "anchor" },
  { Name = "demo_room2_ho", Item = "compass" },
  { Name = "demo_room2_ho", Item = "button", VariationC = 3, InitialVariation = 1 },
  { Name = "demo_blacklist", Item = "chest_lid" },
  { Name = "demo_blacklist", Item = "swap_", FromIdx = 1, ToIdx = 3 },
}
