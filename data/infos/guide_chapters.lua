-- The chapters listed on the guide's contents page, in this order.
GuideChapters = {
   { Name = "Harbour town", Image = "guide/chapter_1.png" },
   { Name = "Lighthouse", Image = "guide/chapter_2.png" },
}
