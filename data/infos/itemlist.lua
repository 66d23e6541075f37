-- The demo's item lists: the hidden objects of each room's search, and a black list of items
-- a room removes.
ItemList = {
  -- The demo room's search: the cup always, the other four drawn by difficulty (ItemC leaves
  -- room for all of them), the reward bell, and the three buttons as a group line.
  { Name = "demo_room_ho", Item = "cup", IsStatic = true },
  { Name = "demo_room_ho", Item = "feather" },
  { Name = "demo_room_ho", Item = "shell" },
  { Name = "demo_room_ho", Item = "clock" },
  { Name = "demo_room_ho", Item = "ribbon" },
  { Name = "demo_room_ho", Item = "buttons", IsGroup = true, GroupC = 3 },
  { Name = "demo_room2_ho", Item = "anchor" },
  { Name = "demo_room2_ho", Item = "compass" },
  { Name = "demo_room2_ho", Item = "button", VariationC = 3, InitialVariation = 1 },
  { Name = "demo_blacklist", Item = "chest_lid" },
  { Name = "demo_blacklist", Item = "swap_", FromIdx = 1, ToIdx = 3 },
  -- The picture swap's nine tiles in their solved order.
  { Name = "swap_picture", Item = "swap", VariationC = 9 },
  -- The balance: pan and weight of each piece ("pan|weight"); the entry without one names
  -- the needle.
  { Name = "swap_scale", Item = "scale_weight_a", CustomData = "left|2" },
  { Name = "swap_scale", Item = "scale_weight_b", CustomData = "left|4" },
  { Name = "swap_scale", Item = "scale_weight_c", CustomData = "right|1" },
  { Name = "swap_scale", Item = "scale_weight_d", CustomData = "right|5" },
  { Name = "swap_scale", Item = "scale_needle" },
  -- The lamps: the colour suffix each lamp shows when solved, in one category.
  { Name = "swap_sprite", Item = "lamp1", CustomData = "colour[_red]" },
  { Name = "swap_sprite", Item = "lamp2", CustomData = "colour[_green]" },
  { Name = "swap_sprite", Item = "lamp3", CustomData = "colour[_blue]" },
  -- The lever board: three labelled gems and three levers wired to two labels each.
  { Name = "swap_trigger", Item = "trig_gem_red", CustomData = "A" },
  { Name = "swap_trigger", Item = "trig_gem_green", CustomData = "B" },
  { Name = "swap_trigger", Item = "trig_gem_blue", CustomData = "C" },
  { Name = "swap_trigger", Item = "trig_lever1", CustomData = "trig[A,B]" },
  { Name = "swap_trigger", Item = "trig_lever2", CustomData = "trig[B,C]" },
  { Name = "swap_trigger", Item = "trig_lever3", CustomData = "trigger[A,C]" },
  -- The jigsaw table: nine pieces, each scattered to its own waypoint, and a decoy (listed
  -- last: no waypoint is left for it, so it keeps its place).
  { Name = "jigsaw_demo", Item = "jig_001", Params = "Waypoint[1]" },
  { Name = "jigsaw_demo", Item = "jig_002", Params = "Waypoint[2]" },
  { Name = "jigsaw_demo", Item = "jig_003", Params = "Waypoint[3]" },
  { Name = "jigsaw_demo", Item = "jig_004", Params = "Waypoint[4]" },
  { Name = "jigsaw_demo", Item = "jig_005", Params = "Waypoint[5]" },
  { Name = "jigsaw_demo", Item = "jig_006", Params = "Waypoint[6]" },
  { Name = "jigsaw_demo", Item = "jig_007", Params = "Waypoint[7]" },
  { Name = "jigsaw_demo", Item = "jig_008", Params = "Waypoint[8]" },
  { Name = "jigsaw_demo", Item = "jig_009", Params = "Waypoint[9]" },
  { Name = "jigsaw_demo", Item = "jig_decoy", CustomData = "decoy" },
  -- The ordered jigsaw: the bottom-right piece waits for the top-left one.
  { Name = "jigsaw_ordered", Item = "ord", VariationC = 3 },
  { Name = "jigsaw_ordered", Item = "ord_004", CustomData = "BlockedBy[ord_001]" },
  -- The multi-round jigsaw: the top row, then the bottom row, each with its background.
  { Name = "jigsaw_rounds", Item = "mr_001", CustomData = "Round[1]" },
  { Name = "jigsaw_rounds", Item = "mr_002", CustomData = "Round[1]" },
  { Name = "jigsaw_rounds", Item = "mr_003", CustomData = "Round[2]" },
  { Name = "jigsaw_rounds", Item = "mr_004", CustomData = "Round[2]" },
  { Name = "jigsaw_rounds", Item = "mr_bg1", CustomData = "Bg|Round[1]" },
  { Name = "jigsaw_rounds", Item = "mr_bg2", CustomData = "Bg|Round[2]" },
  -- The picture slide's fifteen tiles in reading order.
  { Name = "slide_demo", Item = "slide_01" },
  { Name = "slide_demo", Item = "slide_02" },
  { Name = "slide_demo", Item = "slide_03" },
  { Name = "slide_demo", Item = "slide_04" },
  { Name = "slide_demo", Item = "slide_05" },
  { Name = "slide_demo", Item = "slide_06" },
  { Name = "slide_demo", Item = "slide_07" },
  { Name = "slide_demo", Item = "slide_08" },
  { Name = "slide_demo", Item = "slide_09" },
  { Name = "slide_demo", Item = "slide_10" },
  { Name = "slide_demo", Item = "slide_11" },
  { Name = "slide_demo", Item = "slide_12" },
  { Name = "slide_demo", Item = "slide_13" },
  { Name = "slide_demo", Item = "slide_14" },
  { Name = "slide_demo", Item = "slide_15" },
  -- The layer cards and their colour groups.
  { Name = "layer_demo", Item = "layer_red1", CustomData = "red" },
  { Name = "layer_demo", Item = "layer_blue1", CustomData = "blue" },
  { Name = "layer_demo", Item = "layer_red2", CustomData = "red" },
  { Name = "layer_demo", Item = "layer_blue2", CustomData = "blue" },
  { Name = "layer_demo", Item = "layer_red3", CustomData = "red" },
  { Name = "layer_demo", Item = "layer_blue3", CustomData = "blue" },
  -- The memory table's four pairs and the four Simon-says lamps.
  { Name = "memory_cards", Item = "card_sun" },
  { Name = "memory_cards", Item = "card_moon" },
  { Name = "memory_cards", Item = "card_star" },
  { Name = "memory_cards", Item = "card_leaf" },
  { Name = "simon_lamps", Item = "simon_red" },
  { Name = "simon_lamps", Item = "simon_green" },
  { Name = "simon_lamps", Item = "simon_blue" },
  { Name = "simon_lamps", Item = "simon_yellow" },
}
