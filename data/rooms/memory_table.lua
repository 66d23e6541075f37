-- The memory table: a green cloth; the cards are dealt onto the waypoints of the layout
-- "memory_table" (two rows of four, and a found row at the right).
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "memory_cloth", Image = "collection/memory_cloth.png", X = 0, Y = 0, Width = 1024,
    Height = 768, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
}
