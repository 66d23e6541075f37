-- The demo tangram's table: the pieces and the outline are added by the minigame; a click
-- off the table leaves the puzzle.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
}
