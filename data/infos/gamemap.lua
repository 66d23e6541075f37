-- The harbour town: one location, a node per game.
GameMap = {
   { Name = "map001", Banner = "map001_banner", MusicSet = "menu",
     GameID = "rmm001", Item = "map001_floatplane",
     LocationName = "MAP_FLOATPLANE", LocationDesc = "MAP_FLOATPLANE_DESC" },
   { Name = "map001", GameID = "demo_room", Item = "map001_harbour",
     LocationName = "MAP_HARBOUR", LocationDesc = "MAP_HARBOUR_DESC" },
   { Name = "map001", GameID = "rmm002", Item = "map001_market",
     LocationName = "MAP_MARKET", LocationDesc = "MAP_MARKET_DESC" },
   { Name = "map001", GameID = "demo_room2", Item = "map001_lighthouse",
     LocationName = "MAP_LIGHTHOUSE", LocationDesc = "MAP_LIGHTHOUSE_DESC" },
   -- The back counter has no picture on the map: the developer menu's last node.
   { Name = "map001", GameID = "rmm003", Item = "map001_backcounter",
     LocationName = "MAP_BACKCOUNTER", LocationDesc = "MAP_BACKCOUNTER_DESC" },
}
