-- The demo's effects: the demo room's hint, sparkle and fly-in, and the game's map reveals and
-- quick-find flash.
Effects = {
  { Name = "hint", Type = "part", File = "particles/sparkles.p2d", Items = "particles/spark.png",
    Duration = 2 },
  { Name = "sparkle", Type = "part", File = "particles/sparkles.p2d",
    Items = "particles/spark.png", Duration = -1 },
  { Name = "flyin", Type = "sprite", Items = "particles/spark.png", Duration = 0.6,
    DefaultParams = "Scale[1]" },
  { Name = "reveal_mapnode", Type = "part", File = "particles/sparkles.p2d",
    Items = "particles/spark.png", Duration = 1.5 },
  { Name = "reveal_mapcontinent", Type = "part", File = "particles/sparkles.p2d",
    Items = "particles/spark.png", Duration = 2.5, OffsetY = -20 },
  { Name = "quickfind", Type = "sprite", Items = "particles/spark.png", Duration = 0.5 },
}
