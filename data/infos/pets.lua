-- The pets: the demo's dog, built by the "dog" class, tan coat parts.
pets = {
   { Name = "Biscuit", Class = "dog", PostCatCoat = "_tan",
     Happy = 100, Food = 100, Loyal = 50, Smart = 20 },
}
