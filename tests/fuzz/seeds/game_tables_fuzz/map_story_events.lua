-- The harbour town: one location, a node per game.
GameMap = {
   { Name = "map001", Banner = "map001_banner", MusicSet = "menu",
     GameID = "demo_room", Item = "map001_harbour",
     LocationName = "MAP_HARBOUR", LocationDesc = "MAP_HARBOUR_DESC" },
   { Name = "map001", GameID = "demo_room2", Item = "map001_lighthouse",
     LocationName = "MAP_LIGHTHOUSE", LocationDesc = "MAP_LIGHTHOUSE_DESC" },
}
-- Story steps: the opening, the one after the harbour, the closing one.
Gamestory = {
   { Name = "story_intro", Storyboard = "Intro" },
   { Name = "story_harbour", Storyboard = "Intro", Keyword = "HARBOUR_DONE" },
   { Name = "story_end", Storyboard = "Ending", Keyword = "DEMO_DONE", NextState = "credits" },
}
-- Events shown by the trophy popup.
Events = {
   { Name = "trophy_harbour", Keyword = "HARBOUR_DONE", Desc = "TROPHY_HARBOUR_DESC",
     Image = "trophy_harbour" },
}
