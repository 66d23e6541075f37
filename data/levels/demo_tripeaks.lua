-- The demo tripeaks board: three peaks of 28 cards in four layers.
TableTop = {
  Width = 31,
  Height = 23,
  Background = "",
  Layers = {
    { LayerID = 0, Tiles = { { Name = "card", Value = 0, X = 9, Y = 4 }, { Name = "card", Value = 0, X = 15, Y = 4 }, { Name = "card", Value = 0, X = 21, Y = 4 } } },
    { LayerID = 1, Tiles = { { Name = "card", Value = 0, X = 8, Y = 5 }, { Name = "card", Value = 0, X = 10, Y = 5 }, { Name = "card", Value = 0, X = 14, Y = 5 }, { Name = "card", Value = 0, X = 16, Y = 5 }, { Name = "card", Value = 0, X = 20, Y = 5 }, { Name = "card", Value = 0, X = 22, Y = 5 } } },
    { LayerID = 2, Tiles = { { Name = "card", Value = 0, X = 7, Y = 6 }, { Name = "card", Value = 0, X = 9, Y = 6 }, { Name = "card", Value = 0, X = 11, Y = 6 }, { Name = "card", Value = 0, X = 13, Y = 6 }, { Name = "card", Value = 0, X = 15, Y = 6 }, { Name = "card", Value = 0, X = 17, Y = 6 }, { Name = "card", Value = 0, X = 19, Y = 6 }, { Name = "card", Value = 0, X = 21, Y = 6 }, { Name = "card", Value = 0, X = 23, Y = 6 } } },
    { LayerID = 3, Tiles = { { Name = "card", Value = 0, X = 6, Y = 7 }, { Name = "card", Value = 0, X = 8, Y = 7 }, { Name = "card", Value = 0, X = 10, Y = 7 }, { Name = "card", Value = 0, X = 12, Y = 7 }, { Name = "card", Value = 0, X = 14, Y = 7 }, { Name = "card", Value = 0, X = 16, Y = 7 }, { Name = "card", Value = 0, X = 18, Y = 7 }, { Name = "card", Value = 0, X = 20, Y = 7 }, { Name = "card", Value = 0, X = 22, Y = 7 }, { Name = "card", Value = 0, X = 24, Y = 7 } } },
  },
  -- On the cloth: a lantern standing behind the cards' layers, a candle laid on its side in
  -- front of them.
  Decos = {
    { Image = "library/lantern.png", Pos = { 0.06, 0.40 }, Layer = 0 },
    { Image = "library/candle.png", Pos = { 0.86, 0.47 }, Layer = 5, Rotation = 1 },
  },
}
-- Behind the cards a seaplane drifts along the top of the cloth, round again when it has
-- left the table on the right.
Transient = {
  { Image = "rooms/map001_floatplane.png", Pos = { 0.30, 0.02 }, Dir = { 0.06, 0.0 }, Layer = 0 },
}
