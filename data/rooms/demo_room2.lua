-- The second demo room: a lighthouse evening seen from the quay, with the door back to the
-- demo room. Sizes and positions are pixels of a 1024 x 768 room.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "room2_bg", Image = "room2_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Leads back to the demo room.
  { Name = "door_room1", Image = "door.png", X = 80, Y = 436, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
  -- A fire burning on the quay: the logs, and the effect item in front of them.
  { Name = "firewood", Image = "firewood.png", X = 250, Y = 572, Width = 128, Height = 64,
    ImageWidth = 128, ImageHeight = 64, LayerID = 9 },
  { Name = "bonfire[effect:fire]", X = 250, Y = 490, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 8 },
  -- The harbour master's logbook: opening it starts the quay's chapter.
  { Name = "logbook", Image = "logbook.png", X = 480, Y = 570, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  -- A jar on the quay: it opens its close-up.
  { Name = "quay_jar", Image = "jar.png", X = 640, Y = 580, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  -- An aquarium on the quay: it opens the gliding search for its fish.
  { Name = "aquarium", Image = "aquarium_tank.png", X = 560, Y = 420, Width = 128, Height = 96,
    ImageWidth = 128, ImageHeight = 128, LayerID = 9 },
  -- An iron gate held shut by its lock wheel: it opens once the wheel stands upright.
  -- The painting above the fire, out of order: it opens its swap puzzle.
  { Name = "painting", Image = "swap/swap_whole.png", X = 250, Y = 150, Width = 128,
    Height = 128, ImageWidth = 512, ImageHeight = 512, LayerID = 12 },
  { Name = "iron_gate", Image = "iron_gate.png", X = 880, Y = 300, Width = 128, Height = 256,
    ImageWidth = 128, ImageHeight = 256, LayerID = 11 },
  -- A crate on the quay: during the quay's search it opens its close-up, where the anchor
  -- and the compass lie.
  { Name = "quay_crate", Image = "crate.png", X = 720, Y = 600, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  -- The quay search's anchor and compass, also found in the crate's close-up.
  { Name = "anchor", Image = "anchor.png", X = 552, Y = 462, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  { Name = "compass", Image = "compass.png", X = 392, Y = 462, Width = 64, Height = 64,
    ImageWidth = 64, ImageHeight = 64, LayerID = 9 },
  { Name = "gate_lock[puzzle:gate_lock]", X = 746, Y = 388, Width = 128, Height = 128,
    ImageWidth = 128, ImageHeight = 128, LayerID = 10 },
}
