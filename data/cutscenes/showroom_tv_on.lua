-- The showroom television's lit screen: a bright picture flickering between gold and white. Positions are
-- screen fractions of a 1024 x 768 screen.
VideoSettings = { Looping = 1, DisableMask = 1, NativeWidth = 1024, NativeHeight = 768 }

VideoObjects = {
  { Type = "sprite", Name = "screen", ID = 0, Pos = { 0.918, 0.612 }, Size = { 0.0625, 0.083 },
    CanClick = 0, CanMask = 0, Vis = "sprite", VisImage = "ui_img/halo.png", Mask = 0,
    Timeline = {
      { Frame = 0, Pos = { 0.918, 0.612 }, Scale = 1.0, Color = { 1.0, 0.8, 0.3, 1.0 },
        IsVisible = 1, Image = "ui_img/halo.png" },
      { Frame = 12, Pos = { 0.918, 0.612 }, Scale = 1.0, Color = { 1.0, 1.0, 0.9, 1.0 },
        IsVisible = 1, Image = "ui_img/halo.png" },
      { Frame = 24, Pos = { 0.918, 0.612 }, Scale = 1.0, Color = { 1.0, 0.8, 0.3, 1.0 },
        IsVisible = 1, Image = "ui_img/halo.png" },
    } },
}
