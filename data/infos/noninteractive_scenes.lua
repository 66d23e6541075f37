-- Scenes that play without the player: while one runs, cinema bars come in and the room
-- takes no clicks.
Cutscenes = {
  "demo_tv",
}
