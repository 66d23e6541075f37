-- The demo's games in play order: the harbour room, then the lighthouse room.
GameData = {
   { Name = "demo_room", Room = "demo_room", Minigame = "demo_room_ho",
     StartDialog = "Intro", Next = "demo_room2", MusicSet = "menu",
     CompletedKeyword = "HARBOUR_DONE",
     RewardTime1 = 120, RewardMoney1 = 300, RewardTime2 = 300, RewardMoney2 = 150 },
   { Name = "demo_room2", Room = "demo_room2", Minigame = "demo_room2_ho",
     SubGames = "crate_closeup",
     EndDialog = "Outro", MusicSet = "menu", CompletedKeyword = "DEMO_DONE",
     RewardTime1 = 180, RewardMoney1 = 400, RewardKeyword1 = "DEMO_FAST",
     RewardTime2 = 420, RewardMoney2 = 200 },
}
