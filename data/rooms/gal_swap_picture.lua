-- The gallery's picture swaps: the easel's picture in nine tiles on a board, without the
-- easel's turn marks (these swaps never turn a tile); a click outside the board (the
-- "active_area" layer) leaves the puzzle.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "swap/swap_board.png", X = 256, Y = 128, Width = 512, Height = 512,
    ImageWidth = 512, ImageHeight = 512, LayerID = 30 },
  -- The whole picture: hidden while the puzzle runs, shown again once it is solved.
  { Name = "swap_picture_whole", Image = "swap/swap_whole.png", X = 320, Y = 192, Width = 384,
    Height = 384, ImageWidth = 512, ImageHeight = 512, LayerID = 5 },
  { Name = "swap_001", Image = "swap/gal_tile_001.png", X = 320, Y = 192, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_002", Image = "swap/gal_tile_002.png", X = 448, Y = 192, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_003", Image = "swap/gal_tile_003.png", X = 576, Y = 192, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_004", Image = "swap/gal_tile_004.png", X = 320, Y = 320, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_005", Image = "swap/gal_tile_005.png", X = 448, Y = 320, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_006", Image = "swap/gal_tile_006.png", X = 576, Y = 320, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_007", Image = "swap/gal_tile_007.png", X = 320, Y = 448, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_008", Image = "swap/gal_tile_008.png", X = 448, Y = 448, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "swap_009", Image = "swap/gal_tile_009.png", X = 576, Y = 448, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
