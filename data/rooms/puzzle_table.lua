-- The puzzle table, a board of the puzzle hall: the demo puzzle (puzzle/demo.lua) over the
-- whole room, and a door back to the hall (the board's exit, as its Close). Sizes and
-- positions are pixels of a 1024 x 768 room.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "puzzle_table_bg", Image = "puzzlehall_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Clicked, it closes the board: the hall again. Above the board's bar.
  { Name = "puzzle_table_door", Image = "door.png", X = 930, Y = 500, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 20 },
  { Name = "demo_puzzle[puzzle:demo]", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 768, LayerID = 10 },
}
