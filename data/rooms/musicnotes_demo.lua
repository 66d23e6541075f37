-- The music-notes puzzle: five staff lines, each with its tone, four notes to drag from line
-- to line and a play button that plays the notes left to right and judges the melody.
Info = { Width = 1024, Height = 768 }

Layers = {
  -- The play area (above the inventory bar): a click off it leaves the puzzle.
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960, Height = 624,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "mn_board", Image = "musicnotes/staff_board.png", X = 160, Y = 120, Width = 700,
    Height = 400, ImageWidth = 1024, ImageHeight = 512, LayerID = 90 },
  { Name = "mn_line_1", Image = "musicnotes/staff_line.png", X = 200, Y = 200, Width = 600,
    Height = 8, ImageWidth = 1024, ImageHeight = 8, LayerID = 50 },
  { Name = "mn_line_2", Image = "musicnotes/staff_line.png", X = 200, Y = 260, Width = 600,
    Height = 8, ImageWidth = 1024, ImageHeight = 8, LayerID = 50 },
  { Name = "mn_line_3", Image = "musicnotes/staff_line.png", X = 200, Y = 320, Width = 600,
    Height = 8, ImageWidth = 1024, ImageHeight = 8, LayerID = 50 },
  { Name = "mn_line_4", Image = "musicnotes/staff_line.png", X = 200, Y = 380, Width = 600,
    Height = 8, ImageWidth = 1024, ImageHeight = 8, LayerID = 50 },
  { Name = "mn_line_5", Image = "musicnotes/staff_line.png", X = 200, Y = 440, Width = 600,
    Height = 8, ImageWidth = 1024, ImageHeight = 8, LayerID = 50 },
  { Name = "mn_note_1", Image = "musicnotes/note.png", X = 300, Y = 140, Width = 32,
    Height = 32, ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "mn_note_2", Image = "musicnotes/note.png", X = 420, Y = 140, Width = 32,
    Height = 32, ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "mn_note_3", Image = "musicnotes/note.png", X = 540, Y = 140, Width = 32,
    Height = 32, ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "mn_note_4", Image = "musicnotes/note.png", X = 660, Y = 140, Width = 32,
    Height = 32, ImageWidth = 32, ImageHeight = 32, LayerID = 10 },
  { Name = "mn_play", Image = "musicnotes/play.png", X = 880, Y = 540, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
}
