-- The demo's achievement triggers. The game's code sets the keywords and counts the counters
-- named here: the tutorial's end, each hint given, the shop's last piece, each treat the dog
-- gets, and the quick-find streaks of the play screen.
AchievementTriggers = {
   { Name = "BABYSTEPS", KeywordsInc = "BABYSTEPS_TRIG" },
   { Name = "SOTHATSWHEREITIS", CounterAbove = "SOTHATSWHEREITIS_TRIG[1]" },
   { Name = "SOTHATSWHEREITIS_AGAIN", CounterAbove = "SOTHATSWHEREITIS_TRIG[5]" },
   { Name = "OPENFORBUSINESS", KeywordsInc = "OPENFORBUSINESS_TRIG" },
   { Name = "GOODBOY", CounterAbove = "GOODBOY_TRIG[1]" },
   { Name = "FASTSHOPPER", CounterAbove = "FASTSHOPPER_TRIG[3]" },
   { Name = "QUICKSHOPPER", CounterAbove = "QUICKSHOPPER_TRIG[5]" },
   { Name = "RAPIDSHOPPER", CounterAbove = "RAPIDSHOPPER_TRIG[8]" },
   -- The workshop's medal bench: its keyword set, its spare keyword dropped again, its gear
   -- counter at exactly two (set to 1, up twice, down once) and its stopwatch kept.
   { Name = "TINKERER", KeywordsInc = "WS_TINKER_TRIG", KeywordsEx = "WS_SPARE_TRIG",
     CounterAbove = "WS_GEARS_TRIG[2]", CounterBelow = "WS_GEARS_TRIG[2]",
     TimerAbove = "WS_CLOCK_TRIG[0]" },
}
