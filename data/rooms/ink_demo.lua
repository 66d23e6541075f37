-- The ink blot: the pencil sketch of the harbour, and under it the painted harbour that the
-- ink reveals. The room is just the picture, so the coverage grid lies on it.
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "ink_from", Image = "ink/ink_from.png", X = 128, Y = 96, Width = 768, Height = 448,
    ImageWidth = 1024, ImageHeight = 512, LayerID = 50 },
  { Name = "ink_to", Image = "ink/ink_to.png", X = 128, Y = 96, Width = 768, Height = 448,
    ImageWidth = 1024, ImageHeight = 512, LayerID = 60 },
}
