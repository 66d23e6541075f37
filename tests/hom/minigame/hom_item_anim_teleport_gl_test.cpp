// "teleport" on a real device (Xvfb with Mesa in CI): the item's picture fades out at its old
// place and in at its new one, nothing shows at either place halfway, and the room draws the
// item again at its new place once the fade has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "graphics/graphics.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_item_anim_teleport.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

using hom::HOMItemAnimTeleport;

bool IsRed(uint32_t rgb) {
  return vfx_test::ChannelOf(rgb, 16) > 200 && vfx_test::ChannelOf(rgb, 8) < 40;
}

bool IsBlack(uint32_t rgb) {
  return vfx_test::ChannelOf(rgb, 16) < 20 && vfx_test::ChannelOf(rgb, 8) < 20;
}

class TeleportGLTest : public vfx_test::VfxGLTest {
 protected:
  hom::HOMRoom* LoadRoom() {
    WriteSolidPng("img/box.png", 128, 128, 0xFFFF0000);
    std::filesystem::create_directories(dir_->File("infos"));
    dir_->Write("infos/room.lua", "Room = {{Name = 'hall', File = 'img/hall.lua'}}");
    dir_->Write("img/hall.lua",
                "Layers = {{Name = 'box', Image = 'box.png', X = 128, Y = 128, Width = 128,"
                " Height = 128, ImageWidth = 128, ImageHeight = 128, LayerID = 10},"
                " {Name = 'ghost', Image = 'none.png', X = 600, Y = 600, Width = 64,"
                " Height = 64, ImageWidth = 64, ImageHeight = 64, LayerID = 11}}");
    hom::HOMRoom* room = hom::HOMRoomPool::Instance().Allocate(nullptr);
    EXPECT_TRUE(room->Load("hall"));
    return room;
  }
  void Draw(hom::HOMRoom* room, HOMItemAnimTeleport& anim) {
    BeginFrame(0xFF000000);
    room->Draw(Vec2(0.0f, 0.0f), 1.0f);
    anim.DrawTop(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
  // Centres of the box's old and new places.
  static constexpr float kOldX = 0.1875f, kOldY = 0.25f;
  static constexpr float kNewX = 0.6625f, kNewY = 0.5833f;
};

TEST_F(TeleportGLTest, ThePictureFadesOutAndInAndTheRoomTakesTheItemBack) {
  if (!Open("teleport test")) GTEST_SKIP() << "no display";
  hom::HOMSysOpt options;
  hom::HOMRoom* room = LoadRoom();
  hom::HOMItem* box = room->FindItem("box");
  ASSERT_NE(box, nullptr);
  std::unique_ptr<hom::HOMMinigameItemAnim> made(
      hom::HOMItemAnimFactory::Instance().Create("teleport", nullptr));
  auto& anim = static_cast<HOMItemAnimTeleport&>(*made);
  anim.Start();
  ASSERT_TRUE(anim.MoveItem(box, 0.6f, 0.5f, nullptr, nullptr));
  EXPECT_TRUE(box->IsRemoved());
  EXPECT_TRUE(anim.IsBusy() && anim.IsItemBusy(box, 0));
  Draw(room, anim);
  EXPECT_TRUE(IsRed(At(kOldX, kOldY)));
  EXPECT_TRUE(IsBlack(At(kNewX, kNewY)));

  anim.Update(0.25f);
  Draw(room, anim);
  EXPECT_TRUE(IsBlack(At(kOldX, kOldY)));
  EXPECT_TRUE(IsBlack(At(kNewX, kNewY)));

  anim.Update(0.2f);  // 0.45 s: mostly faded in at the new place
  Draw(room, anim);
  EXPECT_GT(vfx_test::ChannelOf(At(kNewX, kNewY), 16), 150);
  EXPECT_TRUE(IsBlack(At(kOldX, kOldY)));

  anim.Update(0.06f);
  EXPECT_FALSE(anim.IsBusy());
  EXPECT_FALSE(box->IsRemoved());
  Draw(room, anim);
  EXPECT_TRUE(IsRed(At(kNewX, kNewY)));
  EXPECT_TRUE(IsBlack(At(kOldX, kOldY)));
  hom::HOMRoomPool::Instance().Free(room);
}

TEST_F(TeleportGLTest, AnItemWithoutPictureIsLeftToTheMinigameAndStopGivesItemsBack) {
  if (!Open("teleport test")) GTEST_SKIP() << "no display";
  hom::HOMSysOpt options;
  hom::HOMRoom* room = LoadRoom();
  hom::HOMItem* ghost = room->FindItem("ghost");
  hom::HOMItem* box = room->FindItem("box");
  ASSERT_TRUE(ghost && box);
  HOMItemAnimTeleport anim(nullptr);
  EXPECT_FALSE(anim.MoveItem(ghost, 0.1f, 0.1f, nullptr, nullptr));
  EXPECT_FALSE(anim.IsBusy());
  EXPECT_FALSE(anim.SwapItems(nullptr, nullptr, false, false, nullptr, nullptr, 0, 0));
  const Vec2 posA(0.5f, 0.5f);
  EXPECT_TRUE(anim.SwapItems(box, nullptr, false, false, &posA, nullptr, 0, 0));
  // Sent again while fading: only the destination changes.
  EXPECT_TRUE(anim.MoveItem(box, 0.2f, 0.6f, nullptr, nullptr));
  ASSERT_EQ(anim.records.size(), 1u);
  EXPECT_FLOAT_EQ(anim.records[0]->to.y, 0.6f);
  EXPECT_FLOAT_EQ(box->GetPosition(true).y, 0.6f);
  anim.Stop();
  EXPECT_FALSE(box->IsRemoved());
  EXPECT_FALSE(anim.IsBusy());
  // A released item is forgotten mid-fade and left out of the room's drawing: neither the
  // animation nor the room draws it, then or after the fade would have ended.
  ASSERT_TRUE(anim.MoveItem(box, 0.6f, 0.5f, nullptr, nullptr));
  anim.Update(0.3f);
  anim.ReleaseItem(box, 0);
  EXPECT_FALSE(anim.IsBusy() || anim.IsItemBusy(box, 0));
  EXPECT_TRUE(box->IsRemoved());
  anim.Update(0.5f);
  EXPECT_TRUE(box->IsRemoved());
  Draw(room, anim);
  EXPECT_TRUE(IsBlack(At(kNewX, kNewY)));
  EXPECT_TRUE(IsBlack(At(0.2625f, 0.6833f)));  // where it was sent from
  hom::HOMRoomPool::Instance().Free(room);
}

}  // namespace
