-- Card flights of the tripeaks game: seconds of flight, start delay per card, full turns
-- of spin, and whether a waiting card is drawn at its start.
Anim = {
  { Name = "deal", Duration = 0.35, Delay = 0.04, RotateC = 0, RenderDelay = false },
  { Name = "deal_stack", Duration = 0.35, Delay = 0.02, RotateC = 1, RenderDelay = false },
  { Name = "slide", Duration = 0.3, Delay = 0.0, RotateC = 0, RenderDelay = false },
  { Name = "undeal", Duration = 0.3, Delay = 0.02, RotateC = 0, RenderDelay = true },
}
