-- The demo's sound map: which names are music tracks (files music/<name>.ogg), stings and
-- loops. Every other name of sounds/soundbank.lua is a one-shot sound.
SoundMap = {
   { Name = "caravan", Type = "music" },
}
