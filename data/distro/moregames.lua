-- The more-games links: a picture, a web address, a note, and place and size in pixels of
-- the 1024 x 768 game screen. Only http and https addresses are opened.
URLs = {
   { Image = "moregames_harbour", URL = "https://example.org/harbour-games",
     Description = "More harbour games", Pos = { 320, 200 }, Size = { 128, 128 } },
}
