-- The demo's fonts per language. The faces are the DejaVu files that the set-up copies into
-- this folder; "times new roman" and "Verdana" map to them.
FONTS = {
   default = {
      { Name = "SmallFont", Face = "Verdana", Height = 18, Weight = 500 },
      { Name = "BigFont", Face = "times new roman", Height = 44, Weight = 700,
        HasDropShadow = true, Color = { 1, 0.88, 0.63, 1 } },
      { Name = "gamefont", Face = "Verdana", Height = 22, Weight = 600 },
      { Name = "storytext2", Face = "times new roman", Height = 26, Weight = 600 },
      { Name = "Digits", Bitmap = "fonts/digits.lua" },
   },
   english = { MapTo = "default" },
}
