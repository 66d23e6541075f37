-- The strategy guide's entries: one page of hints each, drawn on the layout it names. The
-- guide opens on the entry whose LocationInfo is the current room (in the game, the open
-- minigame).
GuideEntries = {
   {
      Name = "guide_demo_room",
      Chapter = "Harbour town",
      Layout = "guide_basic",
      Title = "The harbour room",
      Text = "Search the room for the listed objects; Click Hint when you are stuck|" ..
             "See the harbour photos[set:harbour_photos[guide/photo_2.png]]|" ..
             "Stuck at the chest?[page:guide_demo_room_chest]",
      Image = "guide/harbour.png",
      Caption = "The harbour at dusk",
      Thumbnails = "harbour_photos",
      LocationInfo = "demo_room",
   },
   {
      -- In the game the room is played through its search: the guide opens here from the
      -- pause popup.
      Name = "guide_demo_room_search",
      Chapter = "Harbour town",
      Layout = "guide_basic",
      Title = "The harbour search",
      Text = "Find every listed object; Open the chest for the coins|" ..
             "Stuck at the chest?[page:guide_demo_room_chest]",
      Image = "guide/harbour.png",
      Caption = "The harbour at dusk",
      LocationInfo = "demo_room_ho",
   },
   {
      Name = "guide_demo_room_chest",
      Chapter = "Harbour town",
      Layout = "guide_basic",
      Title = "The chest",
      Text = "Pick up the key|Use the key on the chest, Take the coins",
      Image = "guide/chest.png",
      Caption = "The key lies near the door",
   },
   {
      Name = "guide_demo_room2",
      Chapter = "Lighthouse",
      Layout = "guide_basic",
      Title = "The lighthouse",
      Text = "Open the cabinet for a closer search|Ring the four bells in order|" ..
             "Back to the harbour room[page:guide_demo_room]",
      Image = "guide/lighthouse.png",
      Caption = "The lighthouse keeper's room",
      LocationInfo = "demo_room2",
   },
}
