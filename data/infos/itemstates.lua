-- The states of the demo room's drawer, dial, jar and lever. Images are pictures of the
-- room's folder; offsets are pixels from where the room script places the item.
ItemStates = {
  -- A click slides the drawer 40 pixels down and back; the open one is remembered.
  { Name = "drawer_closed", Image = "drawer_closed.png", LeftClick = "drawer_open",
    OffsetY = 0, Duration = 0.4, OnChangeTo = "drawer_shut" },
  { Name = "drawer_open", Image = "drawer_open.png", LeftClick = "drawer_closed", OffsetY = 40,
    Duration = 0.4, OnChangeTo = "drawer_opened" },
  -- The dial turns under the cursor in quarter steps; pointing down counts as right.
  { Name = "dial", Image = "dial.png", CanDragRotate = "steps[4]", OnDragDone = "dial_turned" },
  { Name = "dial_right", Image = "dial.png", PassiveState = true },
  -- The jar slides sideways; shaking it rattles.
  { Name = "jar", Image = "jar.png", CanDragX = true, CanShake = "action['jar_shaken']" },
  -- A click pulls the lever (rooms pass only left clicks to item states); the keyword forces
  -- it down too.
  { Name = "lever_up", Image = "lever_up.png", Rotation = 0, LeftClick = "lever_down",
    Keywords = "LEVER_PULLED:lever_down" },
  { Name = "lever_down", Image = "lever_down.png", IsCorrect = true, Rotation = 30,
    Duration = 0.5, OnChangeTo = "lever_pulled" },
  -- The workshop's valve: shut it is not right, turned open it is.
  { Name = "ws_valve_shut", Image = "dial.png", Rotation = 0 },
  { Name = "ws_valve_open", Image = "dial.png", IsCorrect = true, Rotation = 90, Duration = 0.3 },
  -- A wheel of the gallery's drag lock follows the cursor round smoothly, either way; the lock
  -- snaps it to the nearest quarter when it is let go.
  { Name = "gal_drag_wheel", CanDragRotate = "dir[0]" },
  -- A music note slides up and down between the staff lines.
  { Name = "mn_note", Image = "musicnotes/note.png", CanDragY = true },
}
