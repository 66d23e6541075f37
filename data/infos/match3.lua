-- The puzzle hall's well.
Match3 = {
   { Name = "match3_demo", Well = "levels/demo_well.lua", BlockSizeX = 32, BlockSizeY = 32,
     blue = 12, green = 12, red = 12, yellow = 12, turqoise = 8 },
}
