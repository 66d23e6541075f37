-- The snow started by ADD_ROOMFX in the demo room.
Snow = {
  { Name = "demo_snow", Sprites = "effects/flake1.png:effects/flake2.png,effects/flake3.png", Intensity = 60,
    WindDirectionX = 0.3, WindDirectionY = 1 },
}
