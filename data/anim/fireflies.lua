-- The demo room's fireflies: a small crowd drifting between the waypoints of
-- layouts/fireflies.lua. They glow while they fly, dim while they rest, bob, leave a faint
-- trail, and a resting firefly takes off at once when the mouse comes near. The pictures
-- are the sprite-set entries of anim/sprites.lua.
fireflies = {
  Layout = "fireflies",
  Image = "firefly",
  IdlePostcat = "_glow",
  MovePostcat = "_dim",
  Behaviour = "flee_mouse",
  ObjectCount = 6,
  MoveSpeed = 120,
  BobSpeed = 200,
  BobAmplitude = 4,
  IdleTime = 4,
  TrailTime = 0.06,
  TrailDuration = 0.4,
  TrailTransparency = 0.5,
  TrailCount = 6,
  IsAdditive = true,
  DisturbWater = true,
}
