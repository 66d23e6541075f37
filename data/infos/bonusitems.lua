-- Special items: a coin paying money anywhere, dog treats, a request needing the key.
SpecialItems = {
   { Name = "coin", Money = 25, MoneyFX = "sparkle" },
   -- The shops' gangways go into the bar for their own level only: listed for no game, they
   -- are used up whenever a level starts, so none is carried into the next one.
   { Name = "rmm001_gangway001" },
   { Name = "rmm003_gangway" },
   -- The harbour room's treat on the floor, for a dog adopted after the dock shop.
   { Name = "doggytreat", Game = "demo_room, demo_room2", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   { Name = "request", Game = "demo_room", ReqItem = "key" },
   -- The dock shop's first two treats: a tired dog wakes up and begs for them.
   { Name = "rmm001_doggytreat_001", Game = "rmm001", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   { Name = "rmm001_doggytreat_002", Game = "rmm001", PetAction = "play_ball",
     PetActionFX = "sparkle" },
   -- The back counter's tin box: held out with the gangway, it asks for the cup and the shell
   -- to be sorted out first; won, its customer gets it.
   { Name = "rmm003_tinbox", Game = "rmm003", ReqItem = "rmm003_gangway", Minigame = "selection_tinbox" },
}
