-- The demo's hint texts: by keyword first, then by room, else the default.
Hints = {
  { Name = "demo_room_ho", DefaultDesc = "Look for the listed objects.",
    Keyword1 = "KEY_FOUND", Desc1 = "The key opens the chest.",
    Keyword2 = "KEY_FOUND;KEY_USED", Desc2 = "The chest is open: the list waits for the rest.",
    Room1 = "demo_room", RoomDesc1 = "Something glints near the lamp.",
    Room2 = "demo_room2", RoomDesc2 = "The painting looks out of order." },
  -- The explicit form of the same hint (hint mode 1).
  { Name = "demo_room_ho_explicit", DefaultDesc = "The key lies left of the table." },
  -- What SHOW_HINT says at the locked door and at the shut gate.
  { Name = "DOOR_LOCKED", DefaultDesc = "The door is locked. A key lies somewhere here." },
  { Name = "GATE_LOCKED", DefaultDesc = "The gate is shut. Its wheel must stand upright." },
}
