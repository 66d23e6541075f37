-- The television's short scene: a blue glow fills its screen and a bright spot crosses it,
-- half a second, played once when the room comes in. Positions are screen fractions of a
-- 1024 x 768 screen.
VideoSettings = { Looping = 0, DisableMask = 1, NativeWidth = 1024, NativeHeight = 768 }

VideoObjects = {
  { Type = "sprite", Name = "glow", ID = 0, Pos = { 0.4727, 0.1367 }, Size = { 0.125, 0.166 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/blue.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.4727, 0.1367 }, Scale = 4.0, Color = { 0.3, 0.3, 0.6, 0.2 },
        IsVisible = 1, Image = "ui_img/blue.png" },
      { Frame = 7, Pos = { 0.4727, 0.1367 }, Scale = 4.0, Color = { 0.5, 0.6, 1.0, 1.0 },
        IsVisible = 1, Image = "ui_img/blue.png" },
      { Frame = 14, Pos = { 0.4727, 0.1367 }, Scale = 4.0, Color = { 0.3, 0.3, 0.6, 0.6 },
        IsVisible = 1, Image = "ui_img/blue.png" },
    } },
  { Type = "sprite", Name = "spot", ID = 1, Pos = { 0.455, 0.115 }, Size = { 0.03, 0.04 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/blue.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.455, 0.115 }, Scale = 1.0, Color = { 1, 1, 1, 1 }, IsVisible = 1,
        Image = "ui_img/blue.png" },
      { Frame = 14, Pos = { 0.49, 0.16 }, Scale = 1.0, Color = { 1, 1, 0.6, 1 }, IsVisible = 1,
        Image = "ui_img/blue.png" },
    } },
}
