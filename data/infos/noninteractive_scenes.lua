-- Scenes that play without the player: while one runs, cinema bars come in and the room
-- takes no clicks. A looping scene never ends, so none belongs here (the demo room's
-- television plays its programme in a loop); its one-shot news flash, started by a click on
-- the cabinet, does.
Cutscenes = {
  "demo_tv_news",
}
