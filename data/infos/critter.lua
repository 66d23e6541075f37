-- Small animals of the rooms: a picture or a biped that glides between two points. The
-- library's mouse is a picture (the sprite "mouse"); a click runs its OnClick, and it
-- squeaks and is gone.
Critter = {
  { Name = "mouse", IsBiped = false, MoveIdle = false, AlignPath = false, MoveTime = 2.5,
    StartPoint = -1, IdleAnim = "", MoveAnim = "", Movement = "", OnClick = "mouse_squeak" },
}
