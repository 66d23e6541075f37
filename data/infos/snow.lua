-- The snow started by ADD_ROOMFX in the demo room.
Snow = {
  { Name = "demo_snow", Sprites = "flake1:flake2,flake3", Intensity = 60,
    WindDirectionX = 0.3, WindDirectionY = 1 },
}
