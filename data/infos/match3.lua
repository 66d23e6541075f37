-- The puzzle hall's well.
Match3 = {
   { Name = "match3_demo", Well = "levels/demo_well.lua", BlockSizeX = 32, BlockSizeY = 32,
     blue = 12, green = 12, red = 12, yellow = 12, turqoise = 8 },
   -- The game's match-3 in the puzzle hall: clear the tiles in the middle of the board.
   { Name = "harbour_well", Well = "levels/match3_well.lua", BlockImg = "well_block",
     TileImg = "well_tile", BorderImg = "well_border", BlockSizeX = 48, BlockSizeY = 48,
     TileC = 2, blue = 10, green = 10, red = 16, yellow = 10 },
   -- The puzzle hall's cross: 33 cells, every one tiled; it opens with a move.
   { Name = "cross_well", Well = "levels/match3_cross.lua", BlockImg = "well_block",
     TileImg = "well_tile", BorderImg = "well_border", BlockSizeX = 48, BlockSizeY = 48,
     TileC = 2, blue = 10, green = 10, red = 10 },
}
