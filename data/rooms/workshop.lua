-- The workshop, behind the puzzle hall: a bench for each family of action types, what the
-- benches work on, and a board of signal lamps that the benches light when their work came out
-- right. Sizes and positions are pixels of a 1024 x 768 room; layers with a greater LayerID lie
-- further back. The inventory bar covers the bottom: nothing lies below 640.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "workshop_bg", Image = "workshop_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Back to the puzzle hall.
  { Name = "workshop_door", Image = "door.png", X = 940, Y = 240, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- The signal board: each bench whose work came out right lights its lamp.
  { Name = "ws_sig1", Image = "ws_signal.png", X = 28, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig2", Image = "ws_signal.png", X = 88, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig3", Image = "ws_signal.png", X = 148, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig4", Image = "ws_signal.png", X = 208, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig5", Image = "ws_signal.png", X = 268, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig6", Image = "ws_signal.png", X = 328, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig7", Image = "ws_signal.png", X = 388, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig8", Image = "ws_signal.png", X = 448, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig9", Image = "ws_signal.png", X = 508, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_sig10", Image = "ws_signal.png", X = 568, Y = 16, Width = 48, Height = 48,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Keywords: pending, committed, discarded, then tested (lamp 1).
  { Name = "ws_bell", Image = "bell.png", X = 40, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Item, visibility and state tests chained (lamp 2).
  { Name = "ws_crate", Image = "crate.png", X = 140, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The two guides wave: one played and restored, one changed (lamps 3, 4).
  { Name = "ws_clock", Image = "clock.png", X = 240, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The cart rolls down, the weight hangs on the hook, the cursor changes.
  { Name = "ws_anchor", Image = "anchor.png", X = 340, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Appearance: the box shrinks, the ball grows, flags and rags change.
  { Name = "ws_jar", Image = "jar.png", X = 440, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The inventory: the key marked found, put in at once, tested, taken back (lamp 6).
  { Name = "ws_rack", Image = "key.png", X = 540, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Chance: any of three lists lights lamp 7.
  { Name = "ws_compass", Image = "compass.png", X = 640, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Effects: sparks on the dial and on the first two inventory slots.
  { Name = "ws_dial", Image = "dial.png", X = 740, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The achievement actions, in turn: the medal bench earns Tinkerer.
  { Name = "ws_medal", Image = "shell.png", X = 840, Y = 140, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The engine's prompt box.
  { Name = "ws_horn", Image = "feather.png", X = 40, Y = 260, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- A registered popup by name: the About popup.
  { Name = "ws_purse", Image = "purse.png", X = 140, Y = 260, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- A dialog whose answer ends it by name (lamp 9 when it has closed).
  { Name = "ws_book", Image = "logbook.png", X = 240, Y = 260, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The tool drawer, a small minigame whose switch plate closes it.
  { Name = "ws_cup", Image = "cup.png", X = 340, Y = 260, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- The journal: an entry added and one shown, which opens the journal on its page.
  { Name = "ws_ribbon", Image = "ribbon.png", X = 440, Y = 260, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 10 },
  -- The belt runs and stops; its end actions light lamp 8.
  { Name = "ws_lever", Image = "lever_up.png", X = 540, Y = 260, Width = 32, Height = 128,
    ImageWidth = 32, ImageHeight = 128, LayerID = 10 },
  -- The shop's lamp shown as a trophy.
  { Name = "ws_feather", Image = "feather.png", X = 640, Y = 260, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  -- Asks before leaving for the second room.
  { Name = "ws_door2", Image = "door.png", X = 840, Y = 240, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- A bonus, then the harbour game itself.
  { Name = "ws_ticket", Image = "ribbon.png", X = 840, Y = 380, Width = 64, Height = 32,
    ImageWidth = 64, ImageHeight = 32, LayerID = 10 },
  -- What the benches work on: two guides, plates, a valve, a cart, a hook and a belt.
  { Name = "ws_guide[character:guide]", X = 40, Y = 380, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "ws_guide2[character:guide]", X = 120, Y = 380, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "ws_box", Image = "ws_box.png", X = 220, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_ball", Image = "ws_ball.png", X = 300, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_flag", Image = "ws_flag.png", X = 380, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_rag", Image = "ws_rag.png", X = 460, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_rag2", Image = "ws_rag.png", X = 540, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_hatch", Image = "ws_hatch.png", X = 620, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_valve", Image = "dial.png", X = 700, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_cart", Image = "ws_cart.png", X = 780, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_hook", Image = "ws_hook.png", X = 940, Y = 440, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 10 },
  { Name = "ws_weight", Image = "ws_weight.png", X = 860, Y = 560, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 5 },
  { Name = "shop001_lamp", Image = "shop001_lamp.png", X = 40, Y = 520, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  { Name = "ws_belt[scroll]", Image = "ws_belt", X = 200, Y = 560, Width = 560, Height = 64,
    ImageWidth = 560, ImageHeight = 64, LayerID = 60 },
}
