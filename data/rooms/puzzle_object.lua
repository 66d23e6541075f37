-- The puzzle-object minigame's room: the demo puzzle (puzzle/demo.lua) over the whole room;
-- the minigame is won once every object of it is in place. The gem is a room item that the
-- puzzle's gem object shows and moves (its visual is the item "puzzle/gem.png", which takes
-- the gem's picture from the object's state images); the room draws it under the puzzle.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "puzzle_object_bg", Image = "puzzlehall_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "puzzle/gem.png", Image = "dial.png", X = 91, Y = 582, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 50 },
  { Name = "po_demo[puzzle:demo]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 10 },
}
