-- The items of the demo room host: custom-data texts laid out in pixels of a 1024 x 768
-- room. They are drawn by Layer, back to front; the file order does not decide.
HostItems = {
  { Data = "$demo_night", X = 0, Y = 0, W = 1024, H = 768, Layer = 0 },
  -- On the table, though listed before it.
  { Data = "cup[sprite:cup.png]", X = 470, Y = 396, W = 64, H = 64, Layer = 4 },
  { Data = "shell[sprite:shell.png]", X = 600, Y = 400, W = 64, H = 64, Layer = 4 },
  { Data = "table[sprite:table.png]", X = 256, Y = 450, W = 512, H = 128, Layer = 2 },
  -- The lamp's record sets IsGlowing: it glows while pointed at.
  { Data = "lamp[sprite:lamp.png]", X = 320, Y = 330, W = 128, H = 128, Layer = 5 },
  -- A plain picture name: a sprite item named after its file.
  { Data = "bell.png", X = 760, Y = 300, W = 64, H = 64, Layer = 3 },
}
