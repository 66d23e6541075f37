-- How popups come in and go out: each animation is a list of steps.
StartAnimations = { "PopupStart1" }
EndAnimations = { "PopupEnd1" }

PopupStart1 = {
   { XFade = { 0, 1 }, Duration = 0.25 },
}

PopupEnd1 = {
   { XFade = { 1, 0 }, Duration = 0.25 },
}
