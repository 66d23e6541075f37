-- The dog's animations. "default" is a group of two; the second idle chains on to the wag
-- (NextAnim), and the beg may follow the end of a wag (PrevAnim).
pet_animation = {
   { Name = "default", Anim = "dog_idle" },
   { Name = "default", Anim = "dog_idle2", NextAnim = "wag" },
   { Name = "wag", Anim = "dog_wag" },
   { Name = "beg", Anim = "dog_beg", PrevAnim = "wag" },
   { Name = "sit", Anim = "dog_sit" },
}
