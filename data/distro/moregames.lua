-- The more-games links: a picture, a web address, a note, and place and size in pixels of
-- the 1024 x 768 game screen. The place is measured from the popup's top left corner (the
-- button lies in the popup): (192, 92) centres a 128 by 128 picture across the 512 pixels
-- of the popup, under its title. Only http and https addresses are opened.
URLs = {
   { Image = "moregames_harbour", URL = "https://example.org/harbour-games",
     Description = "More harbour games", Pos = { 192, 92 }, Size = { 128, 128 } },
}
