-- Drawn by tools/make_demo_images.py: seven-segment digits for counters.
Img = "fonts/digits.png"
AltImg = "fonts/digits_alt.png"
Offset = 4
PreOffset = 0
Font = {
  { Glyph = "0", x = 0, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "1", x = 20, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "2", x = 40, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "3", x = 60, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "4", x = 80, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "5", x = 100, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "6", x = 120, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "7", x = 140, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "8", x = 160, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "9", x = 180, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = ":", x = 200, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "-", x = 220, y = 0, w = 16, h = 32, Offset = 1 },
  { Glyph = "+", x = 0, y = 32, w = 16, h = 32, Offset = 1 },
  { Glyph = " ", x = 240, y = 32, w = 10, h = 32 },
}
