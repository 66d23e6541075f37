-- The background editor's decal palette: sprites of the loaded sets ("decals/sprites.lua").
Sprites = {
   { Name = "decal_glow" },
}
