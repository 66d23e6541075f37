-- The demo's effects: the demo room's hint, sparkle and fly-in, the game's map reveals and
-- quick-find flash, and the scene effects (fire, burst, hint ring, edge sparkle, fading and
-- shattering pictures).
Effects = {
  { Name = "hint", Type = "part", File = "particles/sparkles.p2d", Duration = 2 },
  { Name = "sparkle", Type = "part", File = "particles/sparkles.p2d", Duration = -1 },
  { Name = "flyin", Type = "sprite", File = "particles/spark.png", Duration = 0.6,
    DefaultParams = "Scale[1]" },
  -- The game's own effect types.
  { Name = "reveal_mapnode", Type = "reveal_mapnode", File = "particles/sparkles.p2d" },
  { Name = "reveal_mapcontinent", Type = "reveal_mapcontinent", File = "particles/sparkles.p2d" },
  { Name = "quickfind", Type = "quickfind", File = "particles/sparkles.p2d", Duration = 1 },
  { Name = "subgame_fx", Type = "subgame_fx", File = "particles/sparkles.p2d", Duration = 1.5 },
  { Name = "heart_flyout", Type = "heart_flyout", File = "particles/sparkles.p2d" },
  -- The game tutorial's pointer: sparkles round what a step points at, until it is taken away.
  { Name = "vfx_tutorial", Type = "part", File = "particles/sparkles.p2d", Duration = -1 },
  { Name = "mapbanner_fx", Type = "mapbanner_fx", File = "particles/sparkles.p2d" },
  -- The game room's hint and idle glint, the flash on the inventory slot of a found item,
  -- the wrong click, the floating money of a find and the summary's sparkles.
  { Name = "vfx_hint", Type = "part", File = "particles/sparkles.p2d", Duration = 2 },
  { Name = "vfx_glint", Type = "part", File = "particles/sparkles.p2d", Duration = 1 },
  { Name = "inventoryfx", Type = "part", File = "particles/sparkles.p2d", Duration = 1 },
  { Name = "wrongclickfx", Type = "sprite", File = "particles/wrong_click.png", Duration = 1.0,
    DefaultParams = "Scale[1]" },
  -- The money a find pays rises over it as "$N" in the game font.
  { Name = "moneyfx", Type = "text", File = "gamefont", Duration = 1.5 },
  { Name = "summaryfx", Type = "part", File = "particles/sparkles.p2d", Duration = 1 },
  { Name = "fire", Type = "part", File = "effects/fire.p2d", Duration = -1 },
  { Name = "burst", Type = "part_trigger", File = "effects/burst.p2d" },
  { Name = "hint_ring", Type = "hint", File = "effects/hint_ring.p2d", Duration = 3 },
  { Name = "edge_sparkle", Type = "edge_part", File = "effects/edge_sparkle.p2d", Duration = 2,
    DefaultParams = "granularity[6],offset[2]" },
  { Name = "fade_image", Type = "fadeimage", File = "gfx/logo.png", Duration = 1 },
  -- No picture of its own: it breaks the item it plays on.
  { Name = "shatter", Type = "shatter", Duration = 1.5,
    DefaultParams = "width[6],height[6],minspeed[0.2],maxspeed[0.45]" },
}
