-- Small animals of the rooms: a picture or a biped that walks the points of its Movement
-- (room pixels, "x,y;x,y"), each leg in MoveTime seconds, from its StartPoint (-1: from its
-- own place), showing MoveAnim while it runs. The library's mouse is a picture (the sprite
-- "mouse", "mouse_run" on the way): it scurries along the floor to its corner as the room
-- is built; a click runs its OnClick, and it squeaks and is gone.
Critter = {
  { Name = "mouse", IsBiped = false, MoveIdle = false, AlignPath = false, MoveTime = 3.0,
    StartPoint = 0, IdleAnim = "", MoveAnim = "mouse_run", Movement = "520,560;760,560",
    OnClick = "mouse_squeak" },
}
