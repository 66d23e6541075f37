-- The demo's interface sprites: an animated lantern strip and the pieces of a frame skin.
Sprites = {
   { Name = "lantern_anim", ImageFile = "ui_img/lantern_strip.png", SpriteC = 4, FrameTime = 6 },
   { Name = "frame_tl", ImageFile = "ui_img/frame_tl.png", SpriteC = 1 },
   { Name = "frame_tc", ImageFile = "ui_img/frame_tc.png", SpriteC = 1 },
   { Name = "frame_tr", ImageFile = "ui_img/frame_tr.png", SpriteC = 1 },
   { Name = "frame_cl", ImageFile = "ui_img/frame_cl.png", SpriteC = 1 },
   { Name = "frame_cc", ImageFile = "ui_img/frame_cc.png", SpriteC = 1 },
   { Name = "frame_cr", ImageFile = "ui_img/frame_cr.png", SpriteC = 1 },
   { Name = "frame_bl", ImageFile = "ui_img/frame_bl.png", SpriteC = 1 },
   { Name = "frame_bc", ImageFile = "ui_img/frame_bc.png", SpriteC = 1 },
   { Name = "frame_br", ImageFile = "ui_img/frame_br.png", SpriteC = 1 },
   -- Inventory icons (tools/make_demo_icons.py): small in the bar, large on the cursor.
   { Name = "icon_key_sm", ImageFile = "ui_img/icon_key_sm.png", SpriteC = 1 },
   { Name = "icon_key_lg", ImageFile = "ui_img/icon_key_lg.png", SpriteC = 1 },
   { Name = "icon_coins_sm", ImageFile = "ui_img/icon_coins_sm.png", SpriteC = 1 },
   { Name = "icon_coins_lg", ImageFile = "ui_img/icon_coins_lg.png", SpriteC = 1 },
   -- The harbour's trophy, shown by the trophy popup (tools/make_demo_map_images.py).
   { Name = "trophy_harbour", ImageFile = "ui_img/trophy_harbour.png", SpriteC = 1 },
   { Name = "icon_buttons_sm_1", ImageFile = "ui_img/icon_buttons_sm_1.png", SpriteC = 1 },
   { Name = "icon_buttons_sm_2", ImageFile = "ui_img/icon_buttons_sm_2.png", SpriteC = 1 },
   { Name = "icon_buttons_sm_3", ImageFile = "ui_img/icon_buttons_sm_3.png", SpriteC = 1 },
   { Name = "icon_buttons_lg", ImageFile = "ui_img/icon_buttons_lg.png", SpriteC = 1 },
}
