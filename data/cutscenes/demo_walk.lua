-- The guide walks in along the floor and waves; the wave lets a firefly rise from the
-- table and the dog wag, both above the inventory bar. The demo room's whistle starts it
-- with START_CUTSCENE[demo_walk|1]; the console (developer switch on) with
-- ":action START_CUTSCENE[demo_walk]".
Cutscene = { Actors = { "guide", "firefly", "dog" } }

guide = {
  Type = "character",
  FromData = "guide",
  Frames = {
    { From = { 980, 470 }, SetAnimation = "idle_look" },
    { To = { 720, 470 }, Duration = 2, Flip = true, SetSort = 2 },
    { SetAnimation = "wave", TriggerEvent = "WAVED" },
    { DelayTime = 2, CustomAction = "SET_KEYWORD[GUIDE_WALKED]" },
  },
}

firefly = {
  Type = "decal",
  FromData = "anim/firefly_glow.png",
  Frames = {
    { DelayEvent = "WAVED", From = { 620, 440 }, To = { 700, 300 }, Duration = 3 },
    { ToDelete = true },
  },
}

dog = {
  Type = "biped",
  FromData = "dog_idle",
  Frames = {
    { From = { 900, 640 } },
    { DelayEvent = "WAVED", SetAnimation = "dog_wag" },
  },
}
