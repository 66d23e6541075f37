-- The demo's page stories: Intro is two pages over the night sky, the second panning down
-- to the moon. A page's BGScene names a scene script in storyboard/ (night_sky.lua,
-- moon_rise.lua), which lays its pictures over the whole page.
Storyboard = {
   {
      Name = "Intro",
      BGScene = "night_sky",
      Title = "Lanternfall",
      Text = "Night falls over the caravan road.",
      EnterEffect = "fadein",
      ExitEffect = "fadeout",
      FromX = 0, FromY = 0, ToX = 0, ToY = 0.05,
      PanDuration = 4,
      Next = "Intro_moon",
   },
   {
      Name = "Intro_moon",
      BGScene = "moon_rise",
      Title = "The moon",
      Text = "Under the moon the lanterns are counted one by one.",
      EnterEffect = "fadein",
      ExitEffect = "fadeout",
      PanDuration = 4,
      Prev = "Intro",
      Next = "END",
   },
   -- The Quay chapter's story: one page that pans down the night sky and ends by itself;
   -- its Skip and Next stay live meanwhile (AutoAdvance 2).
   {
      Name = "Quay",
      BGScene = "night_sky",
      Title = "The Quay",
      Text = "The last lantern on the quay still burns.",
      EnterEffect = "fadein",
      ExitEffect = "fadeout",
      FromX = 0, FromY = 0, ToX = 0, ToY = 0.05,
      PanDuration = 3,
      ScaleDuration = 3,
      AutoAdvance = 2,
      Next = "END",
   },
   -- The harbour's story, after its game: two pages that end by themselves. The first fades
   -- out into the second (its Skip and Next stay live, AutoAdvance 2); the second cuts in
   -- from black, keeps its controls off (AutoAdvance 1) and ends the story.
   {
      Name = "Harbour",
      BGScene = "night_sky",
      Title = "The harbour",
      Text = "The boats are in and the nets hang drying on the quay.",
      EnterEffect = "fadein",
      ExitEffect = "fadeout",
      FromX = 0, FromY = 0, ToX = 0, ToY = 0.05,
      PanDuration = 1.3,
      ScaleDuration = 1.3,
      AutoAdvance = 2,
      Next = "Harbour_market",
   },
   {
      Name = "Harbour_market",
      BGScene = "moon_rise",
      Title = "To the market",
      Text = "At moonrise the traders carry their wares up to the market square.",
      ExitEffect = "fadeout",
      PanDuration = 1.3,
      ScaleDuration = 1.3,
      AutoAdvance = 1,
      Prev = "Harbour",
      Next = "END",
   },
   -- The closing story: the lighthouse's lantern lit, one page before the credits. Its page
   -- is the moon's scene over the whole page (a bare picture would lie unscaled in a corner).
   {
      Name = "Ending",
      BGScene = "moon_rise",
      Title = "The lighthouse",
      Text = "The lighthouse lantern burns again, and every ship finds the harbour. Thank you for playing!",
      EnterEffect = "fadein",
      ExitEffect = "fadeout",
      PanDuration = 4,
      Next = "END",
   },
}
