-- The demo's video stories: Intro plays the caravan setting out on the lantern-lit road at
-- dusk, then Intro2 the seal revealed full screen.
VideoStoryboard = {
   {
      Name = "Intro",
      Next = "Intro2",
      Video = "intro_road",
      Title = "The caravan",
      Text = "Lanterns are lit along the road; the caravan sets out at dusk.",
      FadeIn = 0.5,
      FadeOut = 0.5,
      Duration = 3,
   },
   {
      Name = "Intro2",
      Video = "intro_b",
      Title = "The seal",
      Text = "In the dark the caravan's old seal shines out once more.",
      FadeIn = 0.5,
      FadeOut = 0.75,
      Duration = 2,
   },
}
