-- Special items: a coin paying money anywhere, a dog treat, a request needing the key.
SpecialItems = {
   { Name = "coin", Money = 25, MoneyFX = "sparkle" },
   { Name = "doggytreat", Game = "demo_room, demo_room2", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   { Name = "request", Game = "demo_room", ReqItem = "key" },
}
