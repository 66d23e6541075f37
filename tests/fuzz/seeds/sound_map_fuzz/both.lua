SoundBank = { { Name = "click" }, { Name = "campfire" }, { Name = "" }, "junk" }
SoundMap = {
   { Name = "caravan", Type = "music", Set = "menu, night" },
   { Name = "fanfare", Type = "STING", Set = "menu|" },
   { Name = "campfire", Type = "loop" },
   { Name = "rain", Type = "loop", Set = " ; / " },
   { Name = "odd", Type = "noise" },
   { Type = "music" },
   7,
}
