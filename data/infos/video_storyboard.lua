-- The demo's video stories: Intro plays the caravan setting out on the lantern-lit road at
-- dusk, then Intro2 the night's camp, where the seal shines out over the campfire. The slides
-- move on by themselves, so each holds its last frame long enough to read its title and text
-- at a slow pace (a second to notice the slide, then two and a half words a second).
VideoStoryboard = {
   {
      Name = "Intro",
      Next = "Intro2",
      Video = "intro_road",
      Title = "The caravan",
      Text = "Lanterns are lit along the road; the caravan sets out at dusk.",
      FadeIn = 0.5,
      FadeOut = 0.5,
      Duration = 6,
   },
   {
      Name = "Intro2",
      Video = "intro_camp",
      Title = "The seal",
      Text = "At the night's camp, over the campfire, the caravan's old seal shines out once more.",
      FadeIn = 0.5,
      FadeOut = 0.75,
      Duration = 7,
   },
}
