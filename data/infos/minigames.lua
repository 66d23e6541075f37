-- The demo's minigames: the demo room's hidden-object search, the desk's close-up and the
-- painting's swap puzzle.
Minigames = {
  -- Six items and three buttons: the pool's items share groups, so they are listed by group.
  -- They pop into place as the search opens; a found one shrinks out of play behind the
  -- found-item picture the room pulses in its place.
  { Name = "demo_room_ho", Type = "ho_normal", Room = "demo_room", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "demo_room_ho", ItemC = 6, HintID = "demo_room_ho",
    RewardItem = "bell", EndDelayFX = "graphfx[ho_win]",
    BlackList = "demo_blacklist", CompletedKeyword = "DEMO_ROOM_HO_DONE",
    CompletionKeyword = "DEMO_ROOM_HO_DONE", WinDelay = 1.5, ClickContinue = true,
    ItemAnim = "popanim",
    CompletedMessage = "Everything on the notebook's list is found." },
  -- The demo room's things found two by two: each pair shares its CustomData in the list; a
  -- second click on a selected thing drops it, and a wrong second thing drops the first.
  -- Its things are the notebook's, which leave that search shrunk to nothing: they pop back
  -- in as it opens (and a found pair shrinks away the same way).
  -- Done, the toy box opens it no more and says so, as the notebook does.
  { Name = "demo_pairs", Type = "ho_pair", Room = "demo_room", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "demo_pairs", ItemC = 3,
    Parameters = "ToggleSelection[1],ResetOnWrong[1]", WinDelay = 1.0, ItemAnim = "popanim",
    CompletedKeyword = "DEMO_PAIRS_DONE", CompletionKeyword = "DEMO_PAIRS_DONE",
    CompletedMessage = "Every pair in the toy box is found." },
  -- The demo room's groups, each with its own count (GroupC); ItemC is their sum. Its things
  -- are shrunk away by both searches before it, so they pop back in as well.
  -- Done, the sewing tin opens it no more and says so.
  { Name = "demo_groups", Type = "ho_extgroups", Room = "demo_room", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "demo_groups", ItemC = 7, WinDelay = 1.0,
    ItemAnim = "popanim", CompletedKeyword = "DEMO_GROUPS_DONE",
    CompletionKeyword = "DEMO_GROUPS_DONE",
    CompletedMessage = "Every group in the sewing tin is found." },
  -- The quay's search lists the anchor and the compass, which lie on the quay and in the
  -- crate; the crate's close-up is its slave: what is found there counts for the quay's, and
  -- in the lighthouse game for its two things of the sea (AllowGroups).
  { Name = "quay_ho", Type = "ho_normal", Room = "demo_room2", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "quay_ho", ItemC = 2, WinDelay = 1.0 },
  -- The aquarium: its three fish glide along the tank's waypoints until each is found (the
  -- search is busy while any fish glides, so every gliding fish is on the list).
  { Name = "aquarium_ho", Type = "ho_normal", Room = "aquarium", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "aquarium_ho", ItemC = 3, WinDelay = 1.0,
    ItemAnim = "spline_move[aquarium_glide]" },
  { Name = "crate_closeup", Type = "ho_slave", Room = "crate_closeup",
    ExitItem = "crate_closeup_exit", Parameters = "AllowGroups[1]" },
  -- The lighthouse game's main search: the two sea things, which lie in the crate's close-up.
  { Name = "demo_room2_ho", Type = "ho_normal", Room = "demo_room2", ItemList = "lighthouse_find",
    ItemC = 2, WinDelay = 1.0 },
  -- The workshop's tool drawer: pick both plates. Picking the switch plate shuts the drawer
  -- at once (its OnMinigameClick runs CLOSE_MINIGAME), solved or not.
  { Name = "ws_closeup", Type = "selection", Room = "ws_closeup", ItemList = "ws_closeup",
    ItemC = 2, WinDelay = 1.0, UIType = "ui_generic" },
  -- The close-up grows from its own centre as it opens and shrinks back into it as it closes.
  { Name = "desk_closeup", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "gamestart[self]", CloseAnim = "gameend[self]" },
  -- The quay jar's close-up (the desk top's picture again) zooms and fades in over the quay,
  -- which darkens and blurs behind it; it zooms and fades out again.
  { Name = "quay_jar_closeup", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "zoomfadein", CloseAnim = "zoomfadeout",
    ShadowFX = "darkblur" },
  -- The quay's painting opens with the generic panel too: its goal line, Skip and Close. Its
  -- tiles never turn, so they carry no turn mark.
  { Name = "painting_swap", Type = "pictureswap", Room = "swap_picture_plain", Rounds = 1,
    ItemList = "swap_picture", AppData = "swap_picture_whole", Param1 = "SwapSpeed",
    Value1 = 2.5, FastSkip = true, WinDelay = 1.0, UIType = "ui_generic" },
  -- Every board of the puzzle hall opens with the game's generic panel (UIType "ui_generic"):
  -- Skip, Close, and between them the goal line, the text of the board's name + "_GOAL".
  -- The puzzle hall's swap puzzles: the easel's 3-by-3 picture (pieces turn in quarter turns;
  -- drawn as bright as the easel's own picture and the quay's painting, not darkened until
  -- home, which left the whole board at half brightness), the balance with its needle, the
  -- lamp rack's colours and the lever board.
  { Name = "swap_picture", Type = "pictureswap", Room = "swap_picture", ItemList = "swap_picture",
    AppData = "swap_picture_whole", Parameters = "EnableRotate[1]",
    WinDelay = 1.0, UIType = "ui_generic" },
  -- A book of two pages (the library's photo album): the easel's picture twice, on the game's
  -- page-flip panel, its whole picture hidden until solved. Solving the first page captures
  -- its screen as it closes; the second opens with the page turning over to it.
  -- With the chain skip, skipping the first page skips the second as well. The first page's
  -- tiles never turn: they carry no turn mark.
  { Name = "book_page1", Type = "pictureswap", Room = "swap_picture_plain", ItemList = "swap_picture",
    AppData = "swap_picture_whole", UIType = "ui_pageflip", NextGame = "book_page2",
    Parameters = "DarkenIncorrect[1]", WinDelay = 1.0 },
  { Name = "book_page2", Type = "pictureswap", Room = "swap_picture", ItemList = "swap_picture",
    AppData = "swap_picture_whole", UIType = "ui_pageflip",
    Parameters = "EnableRotate[1],DarkenIncorrect[1]", WinDelay = 1.0 },
  { Name = "swap_scale", Type = "scaleindswap", Room = "swap_scale", ItemList = "swap_scale",
    Parameters = "ScaleAngle[60],TurnSpeed[90]", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "swap_sprite", Type = "spriteswap", Room = "swap_sprite", ItemList = "swap_sprite",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "swap_trigger", Type = "triggerswap", Room = "swap_trigger",
    ItemList = "swap_trigger", WinDelay = 1.0, UIType = "ui_generic" },
  -- The puzzle hall's match-3 well: a line of three clears, new blocks fall in; 30 cleared
  -- blocks win.
  { Name = "demo_match3", Type = "match3_demo", Room = "well_room",
    CustomData = "levels/demo_well.lua",
    Parameters = "Width[10],Height[10],CellSize[48],Goal[30]", WinDelay = 1.0,
    UIType = "ui_generic" },
  -- The game's match-3 (the hall's well): clear every tile layer; then the blocks fly off.
  -- "welleditor" is the developer's level editor over the same level (Ctrl+Shift+W).
  { Name = "match3", Type = "match3", Room = "well_room", CustomData = "harbour_well",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "welleditor", Type = "match3", Room = "well_room", CustomData = "harbour_well" },
  -- The small cross-shaped well (the blue gem on the floor): it opens with a move; when none
  -- is left the gems are reshuffled; clearing every tile wins.
  { Name = "match3_cross", Type = "match3", Room = "well_room", CustomData = "cross_well",
    WinDelay = 1.0, UIType = "ui_generic" },
  -- The puzzle hall's tripeaks: a free card one rank from a pile's card flies onto it; the
  -- deck deals a card onto every pile (by itself once no move is left); an empty table wins.
  { Name = "demo_tripeaks", Type = "tripeaks", Room = "tripeaks_room", CustomData = "demo",
    WinDelay = 1.0, UIType = "ui_generic" },
  -- The puzzle hall's jigsaws: nine pieces scattered in quarter turns (a click turns one
  -- back); an ordered one and one in two rounds; the 4-by-4 picture slide; the layer cards.
  { Name = "jigsaw_demo", Type = "jigsaw", Room = "jigsaw_demo", ItemList = "jigsaw_demo",
    Layout = "demo_jigsaw", Parameters = "RotateAngles[4],SortOnTop[1]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "jigsaw_ordered", Type = "ordered_jigsaw", Room = "jigsaw_ordered",
    ItemList = "jigsaw_ordered", Layout = "demo_ordered", Parameters = "SortOnTop[1]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "jigsaw_rounds", Type = "multiround_jigsaw", Room = "jigsaw_rounds",
    ItemList = "jigsaw_rounds", Layout = "demo_ordered", Parameters = "SortOnTop[1]",
    WinDelay = 1.0, UIType = "ui_generic" },
  -- The game's jigsaw: four pieces fly in from outside; the ribbon (AppData) is hidden while
  -- it is played and comes back with sparkles. The tabbed jigsaw: three slots, two drawers,
  -- the right one rising 140 pixels. Two multisquare locks chained in one opening (the seal
  -- stays gone); the player cannot walk off them, but their arrow (ExitItem) leaves them, as
  -- Close on the bar does.
  { Name = "jigsaw", Type = "jigsaw", Room = "jigsaw_game", ItemList = "jigsaw_game",
    Layout = "jigsaw_game", ItemAnim = "jigsaw", AppData = "gj_ribbon",
    Parameters = "SortOnTop[1]", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "tabbed_jigsaw", Type = "tabbed_jigsaw", Room = "tabbed_jigsaw",
    ItemList = "tabbed_jigsaw", Layout = "tabbed_jigsaw", ItemAnim = "tabbed_jigsaw",
    Parameters = "tj_tab_right[140]", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "multisquare", Type = "multisquare", Room = "ms_board", ItemList = "multisquare",
    AppData = "ms_seal", NextGame = "multisquare2", Parameters = "InitialVariation[2]",
    ExitItem = "ms_exit",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "multisquare2", Type = "multisquare", Room = "ms_board2", ItemList = "multisquare2",
    AppData = "ms_seal", Parameters = "InitialVariation[2]", ExitItem = "ms_exit",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "slide_demo", Type = "pictureslide", Room = "slide_demo", ItemList = "slide_demo",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "layer_demo", Type = "layergroup", Room = "layer_demo", ItemList = "layer_demo",
    WinDelay = 1.0, UIType = "ui_generic" },
  -- The memory table: four pairs of cards, two turned over at a time; a pair leaves the
  -- table, two different cards turn back after 1.2 seconds.
  { Name = "demo_memory", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, Parameters = "CloseTime[1.2]", WinDelay = 1.0,
    UIType = "ui_generic" },
  -- The lamp room: the lamps light up in a sequence the player clicks back; two rounds, the
  -- second one lamp longer.
  { Name = "demo_simon", Type = "simonsays", Room = "simon_room", ItemList = "simon_lamps",
    ItemC = 2, Rounds = 2, UIType = "ui_simonsays", Parameters = "RoundScaling[1],MaxScaling[3]",
    WinDelay = 1.0 },
  -- The puzzle hall's locks: four dials turned to their first face; a safe dial whose
  -- numbers 2, 0, 3 are dialled turning back at each (the other button turns back); three
  -- wheels turning smoothly; two triggers moving three dials. And the paint pots: drop each
  -- tile's colour on it; a half-painted wall is kept in the profile.
  { Name = "lock_dials", Type = "combi", Room = "lock_dials", ItemList = "lock_dials",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "lock_safe", Type = "combi", Room = "lock_safe", ItemList = "lock_safe",
    CustomData = "levels/demo_lock.lua", Parameters = "IsCombinationLock[1],InitialVariation[1]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "lock_rot", Type = "combi_rot", Room = "lock_rot", ItemList = "lock_rot",
    Parameters = "DarkenIncorrect[1],RotateSpeed[240]", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "lock_switch", Type = "combi_switch", Room = "lock_switch", ItemList = "lock_switch",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "colordrop_demo", Type = "colordrop", Room = "color_room", ItemList = "colordrop_demo",
    Parameters = "ColorOnly[1]", WinDelay = 1.0, UIType = "ui_generic" },
  -- The music notes: drag the four notes onto lines, then play; the right melody wins.
  { Name = "musicnotes_demo", Type = "musicnotes", Room = "musicnotes_demo",
    ItemList = "musicnotes_demo", WinDelay = 1.0, UIType = "ui_generic" },
  -- The pair table: match the three pairs, then pick the odd card (the leaf). The odd one
  -- out: one card differs from the rest, two deals.
  { Name = "pairs_demo", Type = "col_allpair", Room = "memory_table", Layout = "card_row",
    ItemList = "pair_cards", ItemC = 3, RewardItem = "card_leaf", WinDelay = 1.0,
    UIType = "ui_generic" },
  { Name = "oddone_demo", Type = "col_oddone", Room = "memory_table", Layout = "card_row",
    ItemList = "memory_cards", ItemC = 6, Rounds = 2, WinDelay = 1.0, UIType = "ui_generic" },
  -- Selection: pick the cup and the shell; won, it waits for a click to continue. Timer: pick
  -- the cup while the dial points up.
  { Name = "selection_demo", Type = "selection", Room = "selection_demo",
    ItemList = "selection_demo", ItemC = 2, WinDelay = 1.0, ClickContinue = true,
    UIType = "ui_generic" },
  -- The same pick behind the back counter's tin box, which closes by itself once won.
  { Name = "selection_tinbox", Type = "selection", Room = "selection_demo",
    ItemList = "selection_demo", ItemC = 2, WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "timer_demo", Type = "timer", Room = "timer_demo", ItemList = "timer_demo", ItemC = 1,
    WinDelay = 1.0, UIType = "ui_generic" },
  -- The tangram: four pieces scattered round the house outline, dragged on and turned by a
  -- click, the turn shown by the "rotate" item animation. The puzzle object: the demo
  -- puzzle's objects put in place.
  { Name = "tangram_demo", Type = "tangram", Room = "tangram_demo", CustomData = "demo",
    Layout = "tangram_demo", ItemAnim = "rotate", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "puzzle_object_demo", Type = "puzzle", Room = "puzzle_object", WinDelay = 1.0,
    UIType = "ui_generic" },
  -- The puzzle table: the demo puzzle over the table's whole room; its door leads back to the
  -- hall as Close does.
  { Name = "puzzle_table", Type = "puzzle", Room = "puzzle_table", WinDelay = 1.0,
    ExitItem = "puzzle_table_door", UIType = "ui_generic" },
  -- The dock shop's customers (rmm001) and the hatch's close-up under them; the market's
  -- picky customers (rmm002).
  { Name = "rmm001_fs", Type = "ho_fastshopper", Room = "rmm001", UIType = "ui_fastshopper",
    ItemList = "rmm001_fs", ItemC = 9, WinDelay = 1.0 },
  -- The dock shop's back counter, a fast shopper of its own with a special request.
  { Name = "rmm003_fs", Type = "ho_fastshopper", Room = "rmm003", UIType = "ui_fastshopper",
    ItemList = "rmm003_fs", ItemC = 4, WinDelay = 1.0 },
  -- The hatch opens whether or not a customer wants the folio, and the folio lies in it.
  { Name = "mho001", Type = "ho_slave", Room = "mho001", ExitItem = "mho001_exit",
    Parameters = "DontCloseEmpty[1],ShowAllItems[1]" },
  { Name = "rmm002_pc", Type = "ho_pickycustomer", Room = "rmm002", UIType = "ui_pickycustomer",
    ItemList = "rmm002_pc", ItemC = 6, WinDelay = 1.0 },
  -- The puzzle hall's link games on one table. Untangle: drag the nodes until no lines cross
  -- (crossing lines are grey), two rounds over demo_untangle and demo_untangle_2. Link
  -- match: put the scattered nodes back so the lines draw the house (crossing lines use the
  -- rope's "_alt" picture). Link puzzle: slide the tokens along the lines, through the free
  -- slot, back home. Link maze: steer each arrow along the tracks to its own end.
  { Name = "demo_untangle", Type = "untangle", Room = "link_demo", ItemList = "demo_untangle",
    Layout = "demo_untangle", CustomData = "link_line", Rounds = 2, WinDelay = 1.0,
    Parameters = "DarkenIntersect[1],LineWidth[6]", UIType = "ui_generic" },
  { Name = "demo_linkmatch", Type = "linkmatch", Room = "linkmatch_demo", ItemList = "demo_linkmatch",
    Layout = "demo_linkmatch", CustomData = "link_line", WinDelay = 1.0,
    Parameters = "DarkenIntersect[1],AltIntersectImage[1],LineWidth[6]", UIType = "ui_generic" },
  { Name = "demo_linkpuzzle", Type = "linkpuzzle", Room = "link_demo", ItemList = "demo_linkpuzzle",
    Layout = "demo_linkpuzzle", CustomData = "link_line", WinDelay = 1.0,
    Parameters = "EmptyID[1],LineWidth[6]", UIType = "ui_generic" },
  { Name = "demo_linkmaze", Type = "linkmaze", Room = "link_demo", ItemList = "demo_linkmaze",
    Layout = "demo_linkmaze", CustomData = "link_line", WinDelay = 1.0,
    Parameters = "EmptyID[1],LineWidth[8]", UIType = "ui_generic" },
  -- The painting games. The ink blot: each stroke drops growing blots of ink that reveal the
  -- painted harbour under the pencil sketch; won once about four fifths are inked.
  { Name = "demo_inkblot", Type = "inkblot", Room = "ink_demo", ItemList = "demo_inkblot",
    CustomData = "ink/ink_blot.png", WinDelay = 1.0,
    Parameters = "DrawFX[1],MinScale[0.5],MaxScale[1.0],ProximityFactor[0.5]",
    UIType = "ui_generic" },
  -- The trace line: two dotted paths traced one after the other.
  { Name = "demo_traceline", Type = "traceline", Room = "trace_demo",
    ItemList = "demo_traceline", CustomData = "ink/trace_line.png", WinDelay = 1.0,
    UIType = "ui_generic" },
  -- The colour blot: pick a pot, paint the band of its colour; each band is a typed volume.
  { Name = "demo_colorblot", Type = "colorblot", Room = "colorblot_demo",
    ItemList = "demo_colorblot", Layout = "demo_colorblot", CustomData = "ink/ink_blot.png",
    WinDelay = 1.0, Parameters = "MinScale[0.4],MaxScale[0.8],ProximityFactor[0.5]",
    UIType = "ui_generic" },
  -- The puzzle gallery (behind the hall): a board for each further puzzle kind, each over a
  -- room the hall's own games use. The three swaps share one room: the part swap exchanges
  -- pieces only within a row, the group swap sorts them into their columns, and the init
  -- swap is not shuffled: it starts from the picture as the other two left it (opened first,
  -- as the room first laid its pieces out); its exchanges swing along arcs. The card
  -- tables collect pairs group by group (the day's, then the night's), the cards spinning in,
  -- or find the only pair (two deals), the cards flying out from the middle. The knobs turn
  -- wheels, or send dials down their columns (each fading out and in at its new stop); the
  -- wheels of the drag lock are turned by dragging.
  { Name = "gal_initswap", Type = "initswap", Room = "gal_swap_room", ItemList = "gal_swap",
    ItemAnim = "picswap", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_partswap", Type = "partswap", Room = "gal_swap_room", ItemList = "gal_parts",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_groupswap", Type = "groupswap", Room = "gal_swap_room", ItemList = "gal_groups",
    ItemAnim = "picswaplock", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_grouppair", Type = "col_grouppair", Room = "memory_table", Layout = "card_row",
    ItemList = "gal_group_cards", ItemC = 3, ItemAnim = "rotscale[2]", WinDelay = 1.0,
    UIType = "ui_generic" },
  { Name = "gal_onlypair", Type = "col_onlypair", Room = "memory_table", Layout = "card_row",
    ItemList = "pair_cards", ItemC = 4, Rounds = 2, ItemAnim = "fly_central", WinDelay = 1.0,
    UIType = "ui_generic" },
  { Name = "gal_switchrot", Type = "combi_switchrot", Room = "lock_switch", ItemList = "lock_switch",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_switchmove", Type = "combi_switchmove", Room = "lock_switch",
    ItemList = "gal_switchmove", Layout = "gal_switchmove", ItemAnim = "teleport",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_dragrot", Type = "combi_dragrot", Room = "gal_drag_lock", ItemList = "gal_dragrot",
    Parameters = "DarkenIncorrect[1]", WinDelay = 1.0, UIType = "ui_generic" },
  -- The sliding rows (a column whose pieces all belong together drops out), the pieces falling
  -- in from above; the game's jigsaw as a chain of one, its pieces rising from below; the ink
  -- blots painting in level and in upright lines; the lamps that stay lit until clicked
  -- again; the tray's search without the find-25 panel, its things
  -- flying in from every side.
  { Name = "gal_vertslide", Type = "vertmatchslide", Room = "slide_demo", ItemList = "slide_demo",
    ItemAnim = "fly_top", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_multijigsaw", Type = "multijigsaw", Room = "jigsaw_game", ItemList = "jigsaw_game",
    Layout = "jigsaw_game", ItemAnim = "fly_bottom", AppData = "gj_ribbon",
    Parameters = "SortOnTop[1]", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_inkblot_h", Type = "inkblot_h", Room = "ink_demo", ItemList = "demo_inkblot",
    CustomData = "ink/ink_blot.png", WinDelay = 1.0,
    Parameters = "MinScale[0.5],MaxScale[1.0],ProximityFactor[0.5]", UIType = "ui_generic" },
  { Name = "gal_inkblot_v", Type = "inkblot_v", Room = "ink_demo", ItemList = "demo_inkblot",
    CustomData = "ink/ink_blot.png", WinDelay = 1.0,
    Parameters = "MinScale[0.5],MaxScale[1.0],ProximityFactor[0.5]", UIType = "ui_generic" },
  { Name = "gal_simon", Type = "simonsays_toggle", Room = "simon_room",
    ItemList = "gal_simon_lamps", ItemC = 2, Parameters = "CustomSprite[1]",
    UIType = "ui_simonsays", WinDelay = 1.0 },
  { Name = "gal_ftd", Type = "ho_ftd", Room = "gallery_tray", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "gallery_tray", BlackList = "gallery_tray_search",
    ItemC = 4, ItemAnim = "fly_surround",
    WinDelay = 1.0 },
  -- The gallery's moving pieces: the memory cards turn over by flipping sideways (and matched
  -- pairs spin away), by fading, by growing from their middle, at once, or by flipping
  -- upwards; the tray's things fly
  -- in from the left or the right, or wander over the table; the tray's recipe (the cup and
  -- the shell picked bring the bell); the television's scene plays a stretch for each thing
  -- picked;
  -- the pair table's matched cards fly together as small pictures (the odd card last).
  { Name = "gal_flipcards", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, ItemAnim = "combo[rotscale+flipimage_h]",
    Parameters = "CloseTime[1.2]", WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_fadecards", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, ItemAnim = "fadeimage", Parameters = "CloseTime[1.2]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_scalecards", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, ItemAnim = "scaleimage", Parameters = "CloseTime[1.2]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_swapcards", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, ItemAnim = "swapimage", Parameters = "CloseTime[1.2]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_vflipcards", Type = "col_memory", Room = "memory_table", Layout = "memory_table",
    ItemList = "memory_cards", ItemC = 4, ItemAnim = "flipimage_v", Parameters = "CloseTime[1.2]",
    WinDelay = 1.0, UIType = "ui_generic" },
  { Name = "gal_flyleft", Type = "ho_ftd", Room = "gallery_tray", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "gallery_tray", BlackList = "gallery_tray_search",
    ItemC = 4, ItemAnim = "fly_left",
    WinDelay = 1.0 },
  { Name = "gal_flyright", Type = "ho_ftd", Room = "gallery_tray", UIType = "ui_ho",
    UIPanel = "minigame_ho", ItemList = "gallery_tray", BlackList = "gallery_tray_search",
    ItemC = 4, ItemAnim = "fly_right",
    WinDelay = 1.0 },
  { Name = "gal_wander", Type = "ho_ftd", Room = "gallery_tray", Layout = "gallery_tray",
    UIType = "ui_ho", UIPanel = "minigame_ho", ItemList = "gallery_tray",
    BlackList = "gallery_tray_search", ItemC = 4,
    ItemAnim = "move[drift]", WinDelay = 1.0 },
  { Name = "gal_recipe", Type = "selection", Room = "gallery_tray", ItemList = "gallery_pick",
    BlackList = "gallery_tray_search", ItemC = 2, ItemAnim = "recipe[gallery_tray]",
    WinDelay = 1.5, UIType = "ui_generic" },
  { Name = "gal_video", Type = "selection", Room = "gallery_tray", ItemList = "gallery_pick",
    ItemC = 2, ItemAnim = "video[gallery_tv]",
    WinDelay = 1.5, UIType = "ui_generic" },
  { Name = "gal_iconmove", Type = "col_allpair", Room = "memory_table", Layout = "card_row",
    ItemList = "pair_cards", ItemC = 3, ItemAnim = "icon_move", Parameters = "EnableAnimation[1]",
    WinDelay = 1.0, UIType = "ui_generic" },
  -- The showroom's logbook opens the desk top over a room that fades to black; the close-up
  -- fades in from a picture of the room and zooms away when closed.
  { Name = "showroom_closeup", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "statefadein", CloseAnim = "zoomout",
    ShadowFX = "fadetoblack" },
  -- The bottom shelf's close-ups of the same desk top, each opening and closing its own way
  -- over its own background: a shadow, blurs light and dark, and the cache, which shows a
  -- picture of the screen only when a screen-sized target kept one (nothing in the demo keeps
  -- one), so the room stays drawn behind it.
  { Name = "showroom_cu_zoom", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "zoomin", CloseAnim = "statefadeout",
    ShadowFX = "shadow" },
  { Name = "showroom_cu_cross", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "crossfadein", CloseAnim = "crossfadeout",
    ShadowFX = "blur_less" },
  { Name = "showroom_cu_fast", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "fastcrossfadein",
    CloseAnim = "fastcrossfadeout", ShadowFX = "darkblur_more" },
  { Name = "showroom_cu_fade", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "fadein", CloseAnim = "fadeout",
    ShadowFX = "blur_more" },
  { Name = "showroom_cu_blur", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "fastcrossfadein",
    CloseAnim = "fastcrossfadeout", ShadowFX = "blur" },
  { Name = "showroom_cu_dark", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "fastcrossfadein",
    CloseAnim = "fastcrossfadeout", ShadowFX = "darkblur_less" },
  { Name = "showroom_cu_cache", Type = "closeup", Room = "desk_closeup",
    ExitItem = "desk_closeup_exit", StartAnim = "fastcrossfadein",
    CloseAnim = "fastcrossfadeout", ShadowFX = "cache" },
}
