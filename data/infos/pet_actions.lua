-- What the dog does: its state actions, a play action and putting on its collar.
pet_actions = {
   -- A dog at ease in its new home: the shop's welcome gift waits for this keyword.
   { Name = "default", PlayAnimation = "default", AddKeyword = "DOG_ADOPTED" },
   { Name = "mouseover", PlayAnimation = "wag" },
   { Name = "inactive", PlayAnimation = "sit" },
   { Name = "play_ball", PlayAnimation = "beg", Menu = "play", NextAction = "mouseover",
     Happy = 0.1, Loyal = 0.05 },
   { Name = "wear_collar", Type = "wear", CustomInfo = "red_collar", Menu = "clothes",
     PlayAnimation = "sit" },
}
