Items = {
   { Name = "door", Int = 3, Float = 0.5, Bool = 1, Text = "x\"y", Color = { 1, 0.5, 0.5, 1 }, Pos = { 0.25, 0.5 }, Sub = { N = 2 } },
   5,
   { Name = "DOOR", Int = 1e20, Float = 1e300, Bool = false, Color = { 1, 0, 0 } },
   { Name = "lamp", Pos = { x = 1, y = 2 } },
}
