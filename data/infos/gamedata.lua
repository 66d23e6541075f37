-- The demo's games in play order: the dock shop's customers, the harbour room, the market's
-- picky customers, then the lighthouse room. Each game but the last leads back to the map
-- (ReturnToShop), where the next node waits.
GameData = {
   { Name = "rmm001", Room = "rmm001", ReturnToShop = true, Minigame = "rmm001_fs", Next = "demo_room",
     SubGames = "mho001", MusicSet = "menu", CompletedKeyword = "DOCK_DONE",
     RewardTime1 = 180, RewardMoney1 = 200, RewardTime2 = 360, RewardMoney2 = 100 },
   { Name = "demo_room", Room = "demo_room", ReturnToShop = true, Minigame = "demo_room_ho",
     StartDialog = "Intro", Next = "rmm002", MusicSet = "menu",
     CompletedKeyword = "HARBOUR_DONE",
     RewardTime1 = 120, RewardMoney1 = 300, RewardTime2 = 300, RewardMoney2 = 150 },
   { Name = "rmm002", Room = "rmm002", ReturnToShop = true, Minigame = "rmm002_pc", Next = "demo_room2",
     MusicSet = "menu", CompletedKeyword = "MARKET_DONE",
     RewardTime1 = 120, RewardMoney1 = 150, RewardTime2 = 300, RewardMoney2 = 75 },
   { Name = "demo_room2", Room = "demo_room2", Minigame = "demo_room2_ho",
     SubGames = "crate_closeup, painting_swap",
     EndDialog = "Outro", MusicSet = "menu", CompletedKeyword = "DEMO_DONE",
     RewardTime1 = 180, RewardMoney1 = 400, RewardKeyword1 = "DEMO_FAST",
     RewardTime2 = 420, RewardMoney2 = 200 },
   -- The dock shop's back counter: customers again, one of them with a special request. Off
   -- the demo's play order; the map's developer menu starts it.
   { Name = "rmm003", Room = "rmm003", ReturnToShop = true, Minigame = "rmm003_fs",
     MusicSet = "menu", RewardTime1 = 120, RewardMoney1 = 100, RewardTime2 = 300,
     RewardMoney2 = 50 },
}
