-- A small in-room scene over the sign: its room-item actor stands for the sign item, and
-- after three seconds the sign's text changes (a room item takes an actor's animation as
-- its custom data; a text item shows it, a key of the string table).
Cutscene = { Actors = { "board" } }

board = {
  Type = "roomitem",
  FromData = "sign",
  Frames = {
    { DelayTime = 3.0, SetAnimation = "SIGN_OPEN_DRAWER" },
  },
}
