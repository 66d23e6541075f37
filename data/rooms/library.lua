-- The library, reached from the puzzle hall's bookcase: shelves over a plank floor with the
-- things that show the room's effects. Sizes and positions are pixels of a 1024 x 768 room;
-- layers with a greater LayerID lie further back.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "library_bg", Image = "library/library_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Leads back to the puzzle hall.
  { Name = "library_door", Image = "door.png", X = 16, Y = 520, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- The magic lantern plays the caravan's video story over the room.
  { Name = "projector", Image = "library/projector.png", X = 100, Y = 470, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  -- The photo album opens its two pages, one page-flip game after the other.
  { Name = "album", Image = "library/album.png", X = 250, Y = 520, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The logbook on its stand: the book item draws the spread and turns a page on a click
  -- (right half forward, left half back); its two page items get "log_l001", "log_r001" and
  -- so on as their pictures.
  { Name = "logbook_left", Image = "log_l001", X = 384, Y = 232, Width = 128, Height = 256,
    ImageWidth = 128, ImageHeight = 256, LayerID = 12 },
  { Name = "logbook_right", Image = "log_r001", X = 512, Y = 232, Width = 128, Height = 256,
    ImageWidth = 128, ImageHeight = 256, LayerID = 12 },
  { Name = "logbook_book[book:logbook]", X = 384, Y = 232, Width = 256, Height = 256,
    ImageWidth = 256, ImageHeight = 256, LayerID = 11 },
  -- The calendar: a click turns its sheet over (the room's page-flip effect).
  { Name = "calendar", Image = "library/calendar_1.png", X = 700, Y = 250, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  -- The lantern lights the room around the mouse for three seconds (the lighting effect).
  { Name = "lantern", Image = "library/lantern.png", X = 880, Y = 440, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- The trapdoor darkens the room into the cellar's light (the complex light "cellar"): one
  -- candle burns at once, the other once lit; the shutters let the day back in.
  { Name = "cellar_hatch", Image = "library/hatch.png", X = 560, Y = 570, Width = 128,
    Height = 64, ImageWidth = 128, ImageHeight = 64, LayerID = 10 },
  { Name = "candle_1", Image = "library/candle.png", X = 160, Y = 186, Width = 32, Height = 64,
    ImageWidth = 32, ImageHeight = 64, LayerID = 10 },
  { Name = "candle_2", Image = "library/candle.png", X = 860, Y = 186, Width = 32, Height = 64,
    ImageWidth = 32, ImageHeight = 64, LayerID = 10 },
  { Name = "shutters", Image = "library/shutters.png", X = 880, Y = 20, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  -- The reading glasses: put on, the room blurs; their case in the corner takes them off.
  { Name = "spectacles", Image = "library/eyeglasses.png", X = 340, Y = 590, Width = 64,
    Height = 32, ImageWidth = 64, ImageHeight = 32, LayerID = 10 },
  { Name = "glasses_case", Image = "library/glasses_case.png", X = 944, Y = 590, Width = 64,
    Height = 32, ImageWidth = 64, ImageHeight = 32, LayerID = 5 },
  -- The library's mouse (critter "mouse"): it runs in from the left to this corner; clicked,
  -- it squeaks and is gone.
  { Name = "library_mouse[critter]", Image = "mouse", X = 760, Y = 560, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 9 },
}
