// The ink blot on a real device (Xvfb with Mesa in CI): a stroke's ink shows the "to"
// picture where it fell and leaves the "from" picture elsewhere.
#include <gtest/gtest.h>

#include <memory>

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_draw_kinds.h"
#include "hom/puzzles/hom_minigame_inkblot.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_room.h"
#include "vfx/splash_reveal.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

class InkBlotGLTest : public vfx_test::VfxGLTest {};

TEST_F(InkBlotGLTest, InkRevealsTheSecondPictureWhereItFalls) {
  if (!Open("ink blot test")) GTEST_SKIP() << "no display";
  WriteSolidPng("img/from.png", 64, 64, 0xFFFF0000);
  WriteSolidPng("img/to.png", 64, 64, 0xFF00FF00);
  WriteSolidPng("img/ink.png", 128, 128, 0xFFFFFFFF);
  WriteSolidPng("img/circle.png", 64, 64, 0xFFFFFFFF);
  std::filesystem::create_directories(dir_->File("infos"));
  dir_->Write("infos/itemlist.lua",
              "ItemList = { { Name = 'ink', Item = 'pic_from', CustomData = 'from' },"
              " { Name = 'ink', Item = 'pic_to', CustomData = 'to' } }");
  dir_->Write("infos/minigames.lua",
              "Minigames = { { Name = 'ink', Type = 'inkblot', ItemList = 'ink',"
              " CustomData = 'img/ink.png', Parameters = 'MinScale[0.5],MaxScale[0.5]' } }");
  hom::RegisterDrawMinigameKinds();
  {
    hom::HOMRoom room;
    for (const char* name : {"pic_from", "pic_to"}) {
      auto* item = new hom::HOMItemSprite(&room);
      item->Init(name, std::string(name) == "pic_from" ? "img/from.png" : "img/to.png", 256, 192,
                 512, 384, 5, "");
      room.Items.AddToItemList(item);
    }
    std::unique_ptr<hom::HOMMinigameBase> owner(hom::HOMMinigameTypeRegistry::Instance().Create(
        "inkblot", hom::MinigameData::Instance().Find("ink"), &room, nullptr));
    auto* game = dynamic_cast<hom::HOMMinigameInkBlot*>(owner.get());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->splash, nullptr);
    game->playBottomRight = Vec2(1.0f, 1.0f);
    // A short stroke on the left of the pictures: blots of 64 pixels, spread a little.
    game->BeginStroke(Vec2(0.3f, 0.5f));
    game->AddStrokePoint(Vec2(0.4f, 0.5f), 0.1f);
    game->EndStroke(Vec2(0.4f, 0.5f));
    ASSERT_GE(game->splash->effect->GetPrimitives().size(), 2u);
    hom::HOMInkBlotSplash* splash = game->splash;
    BeginFrame(0xFF000000);
    splash->Draw(splash->GetPosition(true), Vec2(0.0f, 0.0f), 1.0f);
    splash->Update(3.0f);
    splash->Draw(splash->GetPosition(true), Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
    EXPECT_TRUE(splash->HitTest(Vec2(0.3f, 0.5f)));
    EXPECT_FALSE(splash->HitTest(Vec2(0.7f, 0.3f)));
    owner.reset();
  }
  EXPECT_EQ(At(0.3f, 0.5f), 0x00FF00u);   // inked: the "to" picture
  EXPECT_EQ(At(0.4f, 0.5f), 0x00FF00u);
  EXPECT_EQ(At(0.7f, 0.3f), 0xFF0000u);   // bare paper: the "from" picture
  EXPECT_EQ(At(0.72f, 0.72f), 0xFF0000u);
  EXPECT_EQ(At(0.1f, 0.1f), 0x000000u);   // off the pictures: nothing
}

}  // namespace
