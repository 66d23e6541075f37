-- The music-notes melodies: the line (guide item) each note must sit on, left to right, and
-- how long each sounds during the playback.
MusicNotes = {
  { Name = "hall_tune", Sequence = {
    { Guide = "mn_line_1", Time = 0.4 },
    { Guide = "mn_line_3", Time = 0.4 },
    { Guide = "mn_line_2", Time = 0.4 },
    { Guide = "mn_line_5", Time = 0.6 },
  } },
}
