-- The second demo room: a lighthouse evening seen from the quay, with the door back to the
-- demo room. Sizes and positions are pixels of a 1024 x 768 room.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "room2_bg", Image = "room2_bg.png", X = 0, Y = 0, Width = 1024, Height = 768,
    ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  -- Leads back to the demo room.
  { Name = "door_room1", Image = "door.png", X = 80, Y = 436, Width = 64, Height = 128,
    ImageWidth = 64, ImageHeight = 128, LayerID = 10 },
}
