-- The pets: the demo's dog, built by the "dog" class, tan coat parts.
pets = {
   { Name = "Biscuit", Class = "dog", PostCatCoat = "_tan",
     Happy = 100, Food = 100, Loyal = 50, Smart = 20 },
}
-- Bones whose pictures differ between pets: each pet names its coat colouring.
pet_parts = {
   { Name = "body", PostCat = "Coat" },
   { Name = "head", PostCat = "Coat" },
   { Name = "tail", PostCat = "Coat" },
}
-- Clothing: the picture a bone shows while the item is worn.
pet_clothing = {
   { Name = "red_collar", Bone = "neck", Sprite = "dog_collar_red", Category = "neck" },
}
