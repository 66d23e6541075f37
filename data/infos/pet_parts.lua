-- Bones whose pictures differ between pets: each pet names its coat colouring.
pet_parts = {
   { Name = "body", PostCat = "Coat" },
   { Name = "head", PostCat = "Coat" },
   { Name = "tail", PostCat = "Coat" },
}
