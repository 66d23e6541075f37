-- Events shown by the trophy popup.
Events = {
   { Name = "trophy_harbour", Keyword = "HARBOUR_DONE", Desc = "TROPHY_HARBOUR_DESC",
     Image = "trophy_harbour" },
}
