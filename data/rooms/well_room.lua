-- The demo match-3 well's room: a backdrop and the board's panel; a click outside the panel
-- (the "active_area" layer) leaves the game. The board itself is drawn by the minigame.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "well_room_bg", Image = "well/room_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "active_area", Image = "well/board.png", X = 272, Y = 144, Width = 480, Height = 480,
    ImageWidth = 512, ImageHeight = 512, LayerID = 50 },
}
