-- The puzzle-object minigame's room: the demo puzzle (puzzle/demo.lua) over the whole room;
-- the minigame is won once every object of it is in place.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "puzzle_object_bg", Image = "puzzlehall_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "po_demo[puzzle:demo]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 10 },
}
