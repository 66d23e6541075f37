VideoStoryboard = {
  { Name = "a", Next = "b", Video = "none", Duration = 2 },
  { Name = "b", Next = "a", FadeIn = 0, ShowUI = false },
  { Name = "", Next = "a" },
  { Name = "a", Text = "%s%n" },
}
