-- The demo's achievements, in the order the list screen shows them. Header and Body are text
-- keys; an achievement of two levels has keys and an icon ending in "_2" for its second level,
-- and every icon has a grey "_locked" variant for the list (tools/make_demo_achievement_icons.py).
-- The hints' two medals are two achievements, so the list shows each with its own title and
-- progress: the first earned reads done, the second counts on ("2/5").
-- No award sound: the demo has no fanfare of its own. The dog's wardrobe holds only its
-- collar, so no award asks for another piece of clothing.
Achievements = {
   { Name = "BABYSTEPS", Header = "ACH_BABYSTEPS_HEADER", Body = "ACH_BABYSTEPS_BODY",
     Icon = "ach_babysteps", Priority = 1 },
   { Name = "SOTHATSWHEREITIS", Header = "ACH_HINT_HEADER", Body = "ACH_HINT_BODY",
     Icon = "ach_hint", Priority = 2 },
   { Name = "OPENFORBUSINESS", Header = "ACH_SHOP_HEADER", Body = "ACH_SHOP_BODY",
     Icon = "ach_shop", Priority = 3 },
   { Name = "GOODBOY", Header = "ACH_GOODBOY_HEADER", Body = "ACH_GOODBOY_BODY",
     Icon = "ach_goodboy", Priority = 3 },
   { Name = "FASTSHOPPER", Header = "ACH_FASTSHOPPER_HEADER", Body = "ACH_FASTSHOPPER_BODY",
     Icon = "ach_fastshopper", Priority = 4 },
   { Name = "QUICKSHOPPER", Header = "ACH_QUICKSHOPPER_HEADER", Body = "ACH_QUICKSHOPPER_BODY",
     Icon = "ach_quickshopper", Priority = 5 },
   { Name = "RAPIDSHOPPER", Header = "ACH_RAPIDSHOPPER_HEADER", Body = "ACH_RAPIDSHOPPER_BODY",
     Icon = "ach_rapidshopper", Priority = 6 },
   -- Earned at the workshop's medal bench, which runs every achievement action in turn.
   { Name = "TINKERER", Header = "ACH_TINKERER_HEADER", Body = "ACH_TINKERER_BODY",
     Icon = "ach_tinkerer", Priority = 7 },
   { Name = "SOTHATSWHEREITIS_AGAIN", Header = "ACH_HINT_HEADER_2", Body = "ACH_HINT_BODY_2",
     Icon = "ach_hint_2", Priority = 2 },
}
