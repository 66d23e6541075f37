// A close-up with its own room drawn over the parent room on a real device (Xvfb with Mesa
// in CI), and gone again after a click outside its play rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/graphics.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_minigame_actions.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "support/temp_dir.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

// Adds scene files and a drawing pass to the GL fixture.
class CloseupDrawGLTest : public vfx_test::VfxGLTest {
 protected:
  // The hall room fills the 1024 by 768 screen with the red image. The close-up room's green
  // active_area sits at 256,128 and spans 512 by 512, which is about 0.25 to 0.75 across and 0.17
  // to 0.83 down. The 'desk' close-up uses that room.
  void WriteData() {
    WriteSolidPng("img/back.png", 64, 64, 0xFFFF0000);
    WriteSolidPng("img/desk.png", 64, 64, 0xFF00FF00);
    std::filesystem::create_directories(dir_->File("infos"));
    dir_->Write("infos/room.lua",
                "Room = {{Name = 'hall', File = 'img/hall.lua'},"
                " {Name = 'desk_view', File = 'img/desk_view.lua'}}");
    dir_->Write("img/hall.lua",
                "Layers = {{Name = 'back', Image = 'back.png', X = 0, Y = 0, Width = 1024,"
                " Height = 768, LayerID = 10}}");
    dir_->Write("img/desk_view.lua",
                "Layers = {{Name = 'active_area', Image = 'desk.png', X = 256, Y = 128,"
                " Width = 512, Height = 512, LayerID = 10}}");
    dir_->Write("infos/minigames.lua",
                "Minigames = {{Name = 'desk', Type = 'closeup', Room = 'desk_view'}}");
  }

  // The parent room is drawn first and the overlays after it, so an open close-up covers the room.
  // The frame must end without error.
  void DrawScene(hom::HOMRoom* parent) {
    BeginFrame(0xFF000000);
    parent->Draw(Vec2(0.0f, 0.0f), 1.0f);
    hom::HOMPopupManager::Instance().RenderOverlays(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
};

// A colour counts as green when its channel at shift 8 is strong and its channel at shift 16 is
// weak; IsRed is the reverse.
bool IsGreen(uint32_t rgb) {
  return vfx_test::ChannelOf(rgb, 8) > 200 && vfx_test::ChannelOf(rgb, 16) < 40;
}

bool IsRed(uint32_t rgb) {
  return vfx_test::ChannelOf(rgb, 16) > 200 && vfx_test::ChannelOf(rgb, 8) < 40;
}

TEST_F(CloseupDrawGLTest, TheCloseupShowsOverTheRoomAndAClickOutsideClosesIt) {
  // The test is skipped when no display can be opened.
  if (!Open("closeup draw test")) GTEST_SKIP() << "no display";
  WriteData();
  hom::HOMSysOpt options;
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  // The parent is freed through the pool at the end of the test.
  hom::HOMRoom* parent = pool.Allocate(nullptr);
  ASSERT_TRUE(parent->Load("hall"));
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  ASSERT_TRUE(hom::OpenMinigameOverlay(parent, "desk", false));
  // After one update the overlay is listed.
  popups.Update(0.05f);
  ASSERT_EQ(popups.GetOverlays().size(), 1u);
  // The close-up's room hangs on the parent as SubRoom.
  hom::HOMRoom* view = parent->SubRoom;
  ASSERT_NE(view, nullptr);

  DrawScene(parent);
  // The centre lies inside the green active area, and 0.1,0.1 lies outside it on the red hall.
  EXPECT_TRUE(IsGreen(At(0.5f, 0.5f)));
  EXPECT_TRUE(IsRed(At(0.1f, 0.1f)));

  // The same two updates follow here as after the outside click below. So a close-up that stays is
  // not just a close that has not finished yet.
  popups.OnMouseUp(Vec2(0.6f, 0.5f), false);  // inside: stays
  popups.Update(0.05f);
  popups.Update(0.05f);
  EXPECT_EQ(popups.GetOverlays().size(), 1u);
  popups.OnMouseUp(Vec2(0.1f, 0.1f), false);
  popups.Update(0.05f);
  popups.Update(0.05f);
  EXPECT_TRUE(popups.GetOverlays().empty());
  // Closing does three things: it removes the open minigame, drops the pool's count on the
  // close-up room to 0, and unhooks it from the parent.
  EXPECT_EQ(hom::HOMOpenMinigames::Instance().Count(), 0u);
  EXPECT_EQ(pool.GetRefCount(view), 0);
  EXPECT_EQ(parent->SubRoom, nullptr);

  DrawScene(parent);
  // With the overlay gone, the centre shows the hall again.
  EXPECT_TRUE(IsRed(At(0.5f, 0.5f)));
  pool.Free(parent);
}

}  // namespace

namespace {

// The demo's desk: its action opens the close-up over the demo room, whose centre then shows
// the desk top; its exit cross is found; a click outside closes it.
TEST_F(CloseupDrawGLTest, TheDemoDeskOpensItsCloseupOverTheDemoRoom) {
  if (!Open("demo closeup test")) GTEST_SKIP() << "no display";
  testing_support::ScopedWorkingFolder demo(std::string(VANTOR_TEST_DATA) + "/../../data");
  hom::HOMSysOpt options;
  // This registers the minigame actions used by the START_MINIGAME action run on the desk.
  hom::RegisterMinigameActions();
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  hom::HOMRoom* room = pool.Allocate(nullptr);
  ASSERT_TRUE(room->Load("demo_room"));
  hom::HOMItem* desk = room->FindItem("desk");
  ASSERT_NE(desk, nullptr);
  DrawScene(room);
  // This pixel is sampled before the close-up opens, to compare against later.
  const uint32_t before = At(0.4f, 0.4f);

  desk->RunActions("START_MINIGAME[desk_closeup]");
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.Update(0.05f);
  ASSERT_EQ(popups.GetOverlays().size(), 1u);
  // The cast relies on the only overlay being the one this minigame opened.
  auto* overlay = static_cast<hom::HOMMinigameOverlay*>(popups.GetOverlays()[0].overlay);
  EXPECT_EQ(overlay->name, "desk_closeup");
  ASSERT_NE(overlay->holder->exitItem, nullptr);
  // The close-up is not full-screen, so the demo room stays drawn around it.
  EXPECT_FALSE(overlay->IsFullScreen());
  DrawScene(room);
  const uint32_t paper = At(0.4f, 0.4f);  // the sheet on the desk top
  EXPECT_NE(paper, before);
  // The sheet reads high in both channels checked.
  EXPECT_GT(vfx_test::ChannelOf(paper, 16), 200);
  EXPECT_GT(vfx_test::ChannelOf(paper, 8), 200);

  popups.OnMouseUp(Vec2(0.05f, 0.05f), false);
  popups.Update(0.05f);
  popups.Update(0.05f);
  EXPECT_TRUE(popups.GetOverlays().empty());
  DrawScene(room);
  // After closing, the pixel matches the sample taken before the close-up opened.
  EXPECT_EQ(At(0.4f, 0.4f), before);
  pool.Free(room);
}

}  // namespace
