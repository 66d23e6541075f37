-- The demo tripeaks game's room: a backdrop and the green felt; a click outside the felt
-- (the "active_area" layer) leaves the game. The cards are drawn by the minigame.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "tripeaks_room_bg", Image = "well/room_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "active_area", Image = "tripeaks/felt.png", X = 16, Y = 16, Width = 992,
    Height = 744, ImageWidth = 1024, ImageHeight = 1024, LayerID = 50 },
}
