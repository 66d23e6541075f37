-- The puzzle gallery behind the puzzle hall: one board per further puzzle kind (the top two
-- rows) and one per way a puzzle's pieces can move (the bottom two rows). Each board opens
-- its puzzle over a room the hall's own games use. Sizes and positions are pixels of a
-- 1024 x 768 room; layers with a greater LayerID lie further back.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "gallery_bg", Image = "puzzlehall_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Leads back to the puzzle hall.
  { Name = "gallery_door", Image = "door.png", X = 16, Y = 520, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- Swap boards (each shows the whole picture it opens): the picture as the room leaves it,
  -- in rows, sorted by columns.
  { Name = "gal_b_initswap", Image = "swap/swap_thumb.png", X = 120, Y = 120, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_partswap", Image = "swap/swap_thumb.png", X = 240, Y = 120, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_groupswap", Image = "swap/swap_thumb.png", X = 360, Y = 120, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Card tables: pairs collected group by group; the only pair among single cards.
  { Name = "gal_b_grouppair", Image = "collection/card_sun.png", X = 480, Y = 104, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_onlypair", Image = "collection/card_moon.png", X = 600, Y = 104, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- Locks: knobs turning wheels, knobs moving dials, wheels turned by dragging.
  { Name = "gal_b_switchrot", Image = "locks/knob_2.png", X = 720, Y = 120, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_switchmove", Image = "locks/knob_3.png", X = 840, Y = 120, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_dragrot", Image = "locks/wheel.png", X = 120, Y = 240, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The sliding rows, the jigsaw in a chain, the ink blots in lines, the lamps that stay
  -- lit and the tray search.
  { Name = "gal_b_vertslide", Image = "jigsaw/slide_06.png", X = 240, Y = 240, Width = 64,
    Height = 64, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_multijigsaw", Image = "hall_game_jigsaw.png", X = 360, Y = 240, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_inkblot_h", Image = "ink/hall_inkblot.png", X = 480, Y = 240, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_inkblot_v", Image = "ink/hall_colorblot.png", X = 600, Y = 240, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_simontoggle", Image = "collection/lamp_icon.png", X = 720, Y = 240,
    Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_ftd", Image = "cup.png", X = 840, Y = 240, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Moving pieces: cards turning over five ways, the tray's things flying in from the
  -- sides, wandering, the tray's recipe and television, and pairs flying together.
  { Name = "gal_b_flipcards", Image = "collection/card_back.png", X = 120, Y = 376,
    Width = 64, Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_fadecards", Image = "collection/card_star.png", X = 240, Y = 376,
    Width = 64, Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_scalecards", Image = "collection/card_leaf.png", X = 360, Y = 376,
    Width = 64, Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_swapcards", Image = "collection/card_back.png", X = 480, Y = 376,
    Width = 64, Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_flyleft", Image = "shell.png", X = 600, Y = 392, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_flyright", Image = "feather.png", X = 720, Y = 392, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_wander", Image = "clock.png", X = 840, Y = 392, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_recipe", Image = "jar.png", X = 240, Y = 520, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_video", Image = "compass.png", X = 360, Y = 520, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "gal_b_vflipcards", Image = "collection/card_back.png", X = 608, Y = 504,
    Width = 64, Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "gal_b_iconmove", Image = "collection/card_sun.png", X = 488, Y = 504, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
}
