BGScene = {
   Info = { BackgroundImg = "", Min = { 0, 0 }, Max = { 2, 1 }, Width = 3, Height = 2,
            TileSize = { 0.5, 0.6667 } },
   BackgroundTiles = { { Img = "a.png", x = 0, y = 0, Rot = 1 }, { Img = "b.png" }, { x = 9 } },
   Waypoints = { { Pos = { 0.5, 0.5 }, ID = -1 }, { ID = 3 } },
}
