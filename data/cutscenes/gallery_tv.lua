-- The gallery tray's television: the demo room's short scene (a blue glow rises and a bright
-- spot crosses the screen of the tray's own set), played in stretches by the tray's video
-- board. Positions are screen fractions of a 1024 x 768 screen.
VideoSettings = { Looping = 0, DisableMask = 1, NativeWidth = 1024, NativeHeight = 768 }

VideoObjects = {
  { Type = "sprite", Name = "glow", ID = 0, Pos = { 0.5, 0.168 }, Size = { 0.125, 0.166 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/blue.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.5, 0.168 }, Scale = 4.0, Color = { 0.3, 0.3, 0.6, 0.2 },
        IsVisible = 1, Image = "ui_img/blue.png" },
      { Frame = 7, Pos = { 0.5, 0.168 }, Scale = 4.0, Color = { 0.5, 0.6, 1.0, 1.0 },
        IsVisible = 1, Image = "ui_img/blue.png" },
      { Frame = 14, Pos = { 0.5, 0.168 }, Scale = 4.0, Color = { 0.3, 0.3, 0.6, 0.6 },
        IsVisible = 1, Image = "ui_img/blue.png" },
    } },
  { Type = "sprite", Name = "spot", ID = 1, Pos = { 0.4823, 0.1463 }, Size = { 0.03, 0.04 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/blue.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.4823, 0.1463 }, Scale = 1.0, Color = { 1, 1, 1, 1 }, IsVisible = 1,
        Image = "ui_img/blue.png" },
      { Frame = 14, Pos = { 0.5173, 0.1913 }, Scale = 1.0, Color = { 1, 1, 0.6, 1 }, IsVisible = 1,
        Image = "ui_img/blue.png" },
    } },
}
