-- The demo's minigame transitions, keyed by the two names joined.
MinigameTransitions = {
  { From = "demo_room", To = "desk_closeup", StartAnim = "zoom_in", CloseAnim = "zoom_out" },
  { From = "demo_room2", To = "cabinet_slave", StartAnim = "fade", ForceClose = true },
}
