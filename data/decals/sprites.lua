-- Decal pictures of the rooms; the demo's rooms draw theirs from their own folders.
-- The background editor's decal palette (decals/sprites2.lua) names these.
Sprites = {
   { Name = "decal_glow", ImageFile = "decals/spr_glow_007.png", SpriteC = 1 },
}
