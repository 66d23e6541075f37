MusicNotes = {
  { Name = "tune", Sequence = { { Guide = "line_1", Time = 0.4 }, { Guide = "line_3", Time = 0.4 },
    { Guide = "", Time = 1 }, { Guide = "line_2", Time = 0 } } },
  { Name = "TUNE", Sequence = { { Guide = "line_5" } } },
  { Name = "none", Sequence = {} },
}
