-- Events shown by the trophy popup.
Events = {
   { Name = "trophy_harbour", Keyword = "HARBOUR_DONE", Desc = "TROPHY_HARBOUR_DESC",
     Image = "trophy_harbour" },
   -- Once the profile has its dog, the shop welcomes it with money for the first piece.
   { Name = "shop_welcome", Keyword = "DOG_ADOPTED", Action = "shop_welcome_gift",
     Desc = "SHOP_WELCOME_DESC", Image = "trophy_harbour" },
}
