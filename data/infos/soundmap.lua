-- The demo's sound map: which names are music tracks (files music/<name>.ogg), stings and
-- loops, and the sets they belong to. Every other name of sounds/soundbank.lua is a one-shot
-- sound; a loop must be one of its names.
SoundMap = {
   { Name = "caravan", Type = "music", Set = "menu" },
   { Name = "fanfare", Type = "sting", Set = "menu" },
   { Name = "campfire", Type = "loop" },
   { Name = "score_countup", Type = "loop" },
}
