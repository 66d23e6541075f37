-- The demo's chapters.
Chapters = {
  -- The key counts as found, as taking it from the table makes it; the wall map hands it over
  -- itself, and only while it is unused (the chapter would hand a new one over each time).
  { Name = "CHAPTER_1", Desc = "CHAPTER_1_DESC", Image = "rooms/wall_map.png", Cutscene = "Intro",
    Room = "demo_room", GainItems = "rope", Keywords = "chapter1_started,KEY_FOUND" },
  -- Started from the logbook in the second room; without a room of its own it stays there.
  -- Its story "Quay" plays first, then its popup (this name, the logbook's picture, the text).
  { Name = "The Quay", Desc = "The harbour master's log ends mid-sentence.",
    Image = "rooms/logbook.png", Cutscene = "Quay" },
  -- Started from the harbour chart in the demo room: it takes the player to the second room,
  -- where its popup shows once the room has loaded.
  { Name = "The Lighthouse", Desc = "The lamp on the point has gone dark.",
    Image = "rooms/logbook.png", Room = "demo_room2" },
}
