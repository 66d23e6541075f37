-- Page-flip books: each names the room items that make its pages and their base names; a
-- page gives every page item its base name followed by the page number ("log_l001").
Book = {
  { Name = "logbook", Duration = 0.8, PageCount = 3, StartPage = 1,
    ItemList = "logbook_left[log_l], logbook_right[log_r]" },
}
