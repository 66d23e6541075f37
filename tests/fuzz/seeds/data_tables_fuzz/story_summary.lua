-- The demo's story summaries: one per story, its pages in order.
StorySummary = {
  { Name = "Intro", Image = "summary_intro", Title = "SUMMARY_INTRO", Text = "SUMMARY_INTRO_1" },
  { Name = "Intro", Text = "SUMMARY_INTRO_2" },
}
