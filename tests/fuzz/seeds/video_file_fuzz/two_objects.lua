VideoSettings = { Looping = 1, DisableMask = 0, NativeWidth = 800, NativeHeight = 600 }
VideoObjects = {
   { Type = "sprite", Name = "a", ID = 2, Pos = { 0.5, 0.5 }, Size = { 0.2, 0.1 },
     Vis = "sprite", VisImage = "", Mask = 1, UseSpline = 1,
     Timeline = {
        { Frame = 0, Pos = { 0.1, 0.5 }, Scale = 1, Rotation = 0, Color = { 1, 1, 1, 1 },
          IsVisible = 1, TriggerEvent = "go", TriggerSound = "", Image = "" },
        { Frame = 9, Pos = { 0.9, 0.5 } },
        { Frame = 9, Pos = { 0.3, 0.2 } },
        { Frame = 30, Pos = { 0.4, 0.4 } },
     } },
   { Type = "partsys", ID = -1, Vis = "p2d", VisImage = "" },
   { Type = "softbody", Vis = "softbody" },
   { Type = "nothing" }, 5,
}
