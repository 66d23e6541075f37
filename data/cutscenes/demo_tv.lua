-- The television's programme: a blue glow swells and fades on its screen while a bright spot
-- crosses it and comes back, two seconds, over and over while the room is shown (the last
-- frame is the first, so the loop shows no seam). Positions are screen fractions of a
-- 1024 x 768 screen.
VideoSettings = { Looping = 1, DisableMask = 1, NativeWidth = 1024, NativeHeight = 768 }

VideoObjects = {
  { Type = "sprite", Name = "glow", ID = 0, Pos = { 0.4727, 0.1367 }, Size = { 0.125, 0.166 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/blue.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.4727, 0.1367 }, Scale = 4.0, Color = { 0.3, 0.3, 0.6, 0.3 },
        IsVisible = 1, Image = "ui_img/blue.png" },
      { Frame = 30, Pos = { 0.4727, 0.1367 }, Scale = 4.0, Color = { 0.5, 0.6, 1.0, 1.0 },
        IsVisible = 1, Image = "ui_img/blue.png" },
      { Frame = 60, Pos = { 0.4727, 0.1367 }, Scale = 4.0, Color = { 0.3, 0.3, 0.6, 0.3 },
        IsVisible = 1, Image = "ui_img/blue.png" },
    } },
  { Type = "sprite", Name = "spot", ID = 1, Pos = { 0.455, 0.115 }, Size = { 0.03, 0.04 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/halo.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.455, 0.115 }, Scale = 0.6, Color = { 1, 1, 1, 1 }, IsVisible = 1,
        Image = "ui_img/halo.png" },
      { Frame = 30, Pos = { 0.49, 0.16 }, Scale = 0.6, Color = { 1, 1, 0.6, 1 }, IsVisible = 1,
        Image = "ui_img/halo.png" },
      { Frame = 60, Pos = { 0.455, 0.115 }, Scale = 0.6, Color = { 1, 1, 1, 1 }, IsVisible = 1,
        Image = "ui_img/halo.png" },
    } },
}
