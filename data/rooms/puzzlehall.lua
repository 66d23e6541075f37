-- The puzzle hall: one item per puzzle minigame along the walls, reached from the demo room.
-- Sizes and positions are pixels of a 1024 x 768 room; layers with a greater LayerID lie
-- further back. Each puzzle keeps a free spot of floor: add items as single rows below.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "puzzlehall_bg", Image = "puzzlehall_bg.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Leads back to the demo room.
  { Name = "puzzlehall_door", Image = "door.png", X = 16, Y = 520, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- Leads to the workshop (high on the right wall, right of the bookcase).
  { Name = "puzzlehall_workshop", Image = "door.png", X = 952, Y = 100, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- Swap puzzles (the left of the hall).
  { Name = "puzzlehall_easel", Image = "easel.png", X = 100, Y = 380, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "puzzlehall_scale", Image = "scale_table.png", X = 240, Y = 380, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "puzzlehall_lamps", Image = "lamp_rack.png", X = 100, Y = 520, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  { Name = "puzzlehall_levers", Image = "lever_board.png", X = 240, Y = 520, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  -- The match-3 well (the right of the hall).
  { Name = "puzzlehall_well", Image = "well/hall_well.png", X = 860, Y = 380, Width = 128,
    Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
  -- The tripeaks card table, right of the floor's row.
  { Name = "hall_tripeaks", Image = "tripeaks/hall_cards.png", X = 940, Y = 560, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The red gem by the puzzle table opens the plain match-3.
  { Name = "hall_demo_well", Image = "well/block_red.png", X = 500, Y = 380, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The blue gem on the floor, under the slide puzzle's item, opens the small cross-shaped well.
  -- A smaller picture of the gem (the top-left 48 pixels of its image), whole, with a strip of
  -- floor between it and the inventory bar (whose top is at y 660).
  { Name = "hall_cross_well", Image = "well/block_blue_small.png", X = 736, Y = 606, Width = 48,
    Height = 48, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Jigsaw, slide and layer puzzles (a row along the floor).
  { Name = "hall_jigsaw", Image = "hall_jigsaw.png", X = 400, Y = 540, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_ordered", Image = "hall_ordered.png", X = 510, Y = 540, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_rounds", Image = "hall_rounds.png", X = 620, Y = 540, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_slide", Image = "hall_slide.png", X = 730, Y = 540, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_layers", Image = "hall_layers.png", X = 840, Y = 540, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The puzzle table (turn, drag, slide and swap), on the wall between the scale and the well.
  { Name = "hall_puzzle_table", Image = "puzzle_wheel.png", X = 600, Y = 440, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The locks and the paint pots (a row above the swap puzzles).
  { Name = "hall_lock_dials", Image = "locks/hall_lock.png", X = 100, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_lock_safe", Image = "locks/hall_lock.png", X = 180, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_lock_rot", Image = "locks/hall_lock.png", X = 260, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_lock_switch", Image = "locks/hall_lock.png", X = 340, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_colordrop", Image = "locks/hall_paint.png", X = 420, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The music-notes puzzle, on the wall above the floor row.
  { Name = "hall_musicnotes", Image = "musicnotes/hall_musicnotes.png", X = 720, Y = 440,
    Width = 64, Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The selection and timer puzzles, right of the paint pots.
  { Name = "hall_selection", Image = "compass.png", X = 500, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_timer", Image = "clock.png", X = 580, Y = 290, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The pair table and the odd one out: two card stands above the well.
  { Name = "hall_pairs", Image = "collection/card_star.png", X = 820, Y = 250, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "hall_oddone", Image = "collection/card_leaf.png", X = 900, Y = 250, Width = 64,
    Height = 128, ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- The game's jigsaw, tabbed jigsaw and chained multisquare locks (a row above the locks).
  { Name = "hall_game_jigsaw", Image = "hall_game_jigsaw.png", X = 100, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_tabbed", Image = "hall_tabbed.png", X = 180, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_multisquare", Image = "hall_multisquare.png", X = 260, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The tangram and the puzzle-object minigame, right of the timer.
  { Name = "hall_tangram", Image = "tangram/hall_tangram.png", X = 660, Y = 290, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_puzzle_object", Image = "puzzle_wheel.png", X = 740, Y = 290, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The link games, a row high on the wall: untangle, link match, link puzzle, link maze.
  { Name = "hall_untangle", Image = "links/hall_untangle.png", X = 560, Y = 110, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_linkmatch", Image = "links/hall_linkmatch.png", X = 640, Y = 110, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_linkpuzzle", Image = "links/hall_linkpuzzle.png", X = 720, Y = 110, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_linkmaze", Image = "links/hall_linkmaze.png", X = 800, Y = 110, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The painting games: ink blot, trace line and colour blot, right of the game jigsaws.
  { Name = "hall_inkblot", Image = "ink/hall_inkblot.png", X = 340, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_traceline", Image = "ink/hall_traceline.png", X = 420, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "hall_colorblot", Image = "ink/hall_colorblot.png", X = 500, Y = 200, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The bookcase right of the link games leads into the library.
  { Name = "hall_library", Image = "library/hall_library.png", X = 880, Y = 110, Width = 64,
    Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Leads to the puzzle gallery (high on the left wall).
  { Name = "hall_gallery", Image = "door.png", X = 8, Y = 120, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
}
