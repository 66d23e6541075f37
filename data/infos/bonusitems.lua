-- Special items: a coin paying money anywhere, dog treats, a request needing the key.
SpecialItems = {
   { Name = "coin", Money = 25, MoneyFX = "sparkle" },
   { Name = "doggytreat", Game = "demo_room, demo_room2", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   { Name = "request", Game = "demo_room", ReqItem = "key" },
   -- The dock shop's first two treats: a tired dog wakes up and begs for them.
   { Name = "rmm001_doggytreat_001", Game = "rmm001", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   { Name = "rmm001_doggytreat_002", Game = "rmm001", PetAction = "play_ball",
     PetActionFX = "sparkle" },
}
