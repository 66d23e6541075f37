-- A news flash on the television, played once when its cabinet is clicked: the screen flares
-- warm and a bright spot leaps out of it and sinks, growing and fading, down to the table,
-- a second and a half, with the room held still meanwhile (a non-interactive scene: the
-- cinema bars come in). The television then goes back to its programme. Positions are
-- screen fractions of a 1024 x 768 screen (the centre of each picture).
VideoSettings = { Looping = 0, DisableMask = 1, NativeWidth = 1024, NativeHeight = 768 }

VideoObjects = {
  { Type = "sprite", Name = "flare", ID = 0, Pos = { 0.4727, 0.1367 }, Size = { 0.0625, 0.083 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/halo.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.4727, 0.1367 }, Scale = 1.0, Color = { 1.0, 0.95, 0.8, 1.0 },
        IsVisible = 1, Image = "ui_img/halo.png" },
      { Frame = 10, Pos = { 0.4727, 0.1367 }, Scale = 1.0, Color = { 1.0, 0.6, 0.25, 1.0 },
        IsVisible = 1, Image = "ui_img/halo.png" },
      { Frame = 45, Pos = { 0.4727, 0.1367 }, Scale = 1.0, Color = { 0.8, 0.3, 0.1, 0.5 },
        IsVisible = 1, Image = "ui_img/halo.png" },
    } },
  { Type = "sprite", Name = "spot", ID = 1, Pos = { 0.4727, 0.1367 }, Size = { 0.0625, 0.083 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/halo.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.4727, 0.1367 }, Scale = 0.6, Color = { 1, 1, 0.8, 1 },
        IsVisible = 1, Image = "ui_img/halo.png" },
      { Frame = 30, Pos = { 0.4727, 0.42 }, Scale = 2.0, Color = { 1, 0.8, 0.5, 0.9 },
        IsVisible = 1, Image = "ui_img/halo.png" },
      { Frame = 45, Pos = { 0.4727, 0.5 }, Scale = 2.5, Color = { 1, 0.6, 0.3, 0.0 },
        IsVisible = 1, Image = "ui_img/halo.png" },
    } },
}
