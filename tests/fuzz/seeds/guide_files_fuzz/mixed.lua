GuideEntries = { { Name = "a", Chapter = "c", Layout = "l", Text = "x[set:s[i]]|[page:p]" }, { Name = "A", Text = "more" } }
GuideChapters = { { Name = "c" }, { Name = "c" } }
GuideImages = { { Image = "i", Sets = "s;s|t" }, { Image = "I", Sets = "t" } }
