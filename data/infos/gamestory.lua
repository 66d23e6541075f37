-- Story steps: the opening, the one after the harbour, the closing one.
Gamestory = {
   { Name = "story_intro", Storyboard = "Intro" },
   { Name = "story_harbour", Storyboard = "Harbour", Keyword = "HARBOUR_DONE" },
   { Name = "story_end", Storyboard = "Ending", Keyword = "DEMO_DONE", NextState = "credits" },
}
