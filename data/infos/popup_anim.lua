-- How popups come in and go out: each animation is a list of steps.
StartAnimations = { "PopupStart1" }
EndAnimations = { "PopupEnd1" }

PopupStart1 = {
   { XFade = { 0, 1 }, Duration = 0.25 },
}

PopupEnd1 = {
   { XFade = { 1, 0 }, Duration = 0.25 },
}

-- The award popup drops in from above the screen to its place at the top and goes back up: it
-- stays whole and opaque while it moves, over whatever the play shows under it. Its place is
-- the level name box's, top edge on top edge, so no edge of that box shows above it.
AwardDropIn = {
   { From = { 0.3, -0.22 }, To = { 0.3, 0.005 }, Duration = 0.25 },
}

AwardLiftOut = {
   { From = { 0.3, 0.005 }, To = { 0.3, -0.22 }, Duration = 0.25 },
}
