-- The screen transitions the workshop page offers, in the order of its list: the kind's
-- name as the game knows it, and the text the list shows for it. "Try it" leaves the demo
-- screen through the chosen kind and comes back to it.
ScreenTransitions = {
  { Kind = "xwipe", Text = "WORKSHOP_TRANSITION_XWIPE" },
  { Kind = "circle", Text = "WORKSHOP_TRANSITION_CIRCLE" },
  { Kind = "grid", Text = "WORKSHOP_TRANSITION_GRID" },
  { Kind = "roll", Text = "WORKSHOP_TRANSITION_ROLL" },
  { Kind = "iris", Text = "WORKSHOP_TRANSITION_IRIS" },
  { Kind = "fade", Text = "WORKSHOP_TRANSITION_FADE" },
  { Kind = "fadewhite", Text = "WORKSHOP_TRANSITION_FADEWHITE" },
  { Kind = "swirl", Text = "WORKSHOP_TRANSITION_SWIRL" },
  { Kind = "swirl_all", Text = "WORKSHOP_TRANSITION_SWIRL_ALL" },
}
