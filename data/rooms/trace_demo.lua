-- The trace line: two dotted guide cards, each over the path of its layout
-- (layouts/demo_trace.lua across the middle, demo_trace_2.lua down to the right).
Info = { Width = 1024, Height = 768 }

Layers = {
  { Name = "active_area", Image = "jigsaw/jig_table.png", X = 32, Y = 24, Width = 960,
    Height = 624, ImageWidth = 1024, ImageHeight = 1024, LayerID = 100 },
  { Name = "trace_card_1", Image = "ink/trace_card_1.png", X = 160, Y = 300, Width = 704,
    Height = 96, ImageWidth = 1024, ImageHeight = 128, LayerID = 50 },
  { Name = "trace_card_2", Image = "ink/trace_card_2.png", X = 224, Y = 208, Width = 576,
    Height = 352, ImageWidth = 1024, ImageHeight = 512, LayerID = 50 },
}
