-- The guide's pictures; each names the image sets it belongs to.
GuideImages = {
   { Image = "guide/photo_1.png", Caption = "The quay", Sets = "harbour_photos" },
   { Image = "guide/photo_2.png", Caption = "Evening boats", Sets = "harbour_photos" },
   { Image = "guide/photo_3.png", Caption = "The bay at night", Sets = "harbour_photos" },
}
