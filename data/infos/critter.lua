-- Small animals of the rooms: a picture or a biped that glides between two points.
Critter = {
  { Name = "mouse", IsBiped = false, MoveIdle = false, AlignPath = false, MoveTime = 2.5,
    StartPoint = -1, IdleAnim = "", MoveAnim = "", Movement = "", OnClick = "" },
}
