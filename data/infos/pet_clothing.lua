-- Clothing: the picture a bone shows while the item is worn.
pet_clothing = {
   { Name = "red_collar", Bone = "neck", Sprite = "dog_collar_red", Category = "neck" },
}
