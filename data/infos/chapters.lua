-- The demo's one chapter.
Chapters = {
  { Name = "CHAPTER_1", Desc = "CHAPTER_1_DESC", Image = "chapter1", Cutscene = "Intro",
    Room = "demo_room", GainItems = "key[1],rope", Keywords = "chapter1_started" },
}
