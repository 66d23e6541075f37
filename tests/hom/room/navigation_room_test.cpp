// The navigation actions and the story overlay reach the room of this layer once its hooks are
// installed: tooltips set and cleared through the room, the fade-to-story room effect, the
// room's ambience stopped for a story, and the speaker of START_DIALOG_HIDE kept out of the
// room while its dialog is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "action_test_fixture.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/room/hom_dialog.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/room/hom_room_fx.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/state/hom_framework_content.h"

namespace navigation_room_test {

using action_test::ActionTest;
using action_test::Called;

class NavigationRoomTest : public ActionTest {
 protected:
  NavigationRoomTest() {
    hom::RegisterNavigationActions();
    hom::HOMContent::Register(&hom::FrameworkContent());
  }
  ~NavigationRoomTest() override { hom::HOMPopupManager::ResetInstance(); }

  // One action of the type on the room (and item), run at once.
  void RunOne(const char* type, const std::string& var1, const std::string& var2 = "",
              const std::string& var3 = "", hom::HOMItem* item = nullptr) {
    hom::ActionInfo record;
    record.Name = type;
    record.Action = type;
    record.Var1 = var1;
    record.Var2 = var2;
    record.Var3 = var3;
    hom::HOMActionCreator make = hom::HOMActionRegistry::Instance().FindCreator(type);
    ASSERT_NE(make, nullptr) << type;
    std::unique_ptr<hom::HOMAction> action(make(item, &record, &room_));
    action->Run();
  }
};

TEST_F(NavigationRoomTest, TooltipsGoThroughTheRoom) {
  RunOne("SET_TOOLTIP", "THE_GATE_IS_SHUT", "2.5", "3");
  RunOne("SET_TOOLTIP", "PLAIN");
  RunOne("CLEAR_TOOLTIP", "");
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0].text, "THE_GATE_IS_SHUT");
  EXPECT_FLOAT_EQ(Calls()[0].number, 2.0f);
  EXPECT_EQ(Calls()[0].word, 3);
  EXPECT_FLOAT_EQ(Calls()[1].number, 4.0f);
  EXPECT_EQ(Calls()[1].word, -1);
  EXPECT_EQ(Calls()[2].text, "");
  EXPECT_FLOAT_EQ(Calls()[2].number, 0.0f);
  EXPECT_EQ(Calls()[2].word, 100);
}

TEST_F(NavigationRoomTest, FadeStoryStartsTheRoomsFadeEffect) {
  RunOne("START_STORY_FADE", "intro", "after_intro");
  hom::HOMRoomFx* fx = room_.FindRoomEffect("fadestory", nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->Params, "scene['intro'],action['after_intro']");
  EXPECT_FALSE(Logged("with fade effect"));
  room_.StopRoomEffect("fadestory", false);
  room_.Update(0.1f);
  // Without the fade kind the room starts nothing, and the action says so.
  hom::HOMRoomFxFactory::Instance().SetCreators({});
  RunOne("START_STORY_FADE", "intro");
  EXPECT_TRUE(room_.Effects.empty());
  EXPECT_TRUE(Logged("START_STORY_FADE Failed to start cutscene 'intro' with fade effect!!"));
}

TEST_F(NavigationRoomTest, AStoryClearsTheTooltipAndStopsTheRoomsAmbience) {
  hom::HOMAudioManager& sounds = hom::HOMAudioManager::Instance();
  sounds.AddAmbientLoop("harbour", 0.1f);
  RunOne("START_STORY", "Intro[video]");
  ASSERT_EQ(sounds.GetAmbientLoops().size(), 1u);
  EXPECT_EQ(sounds.GetAmbientLoops()[0]->state, hom::HOMAudioManager::kFadingOut);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].text, "");
  EXPECT_EQ(Calls()[0].word, 9999);
  EXPECT_TRUE(room_.AmbienceStopped);
  // Queued, not opened yet: closing gives the room its ambience back.
  const auto& pending = hom::HOMPopupManager::Instance().GetPending();
  ASSERT_EQ(pending.size(), 1u);
  hom::HOMOverlay* story = pending[0].entry.overlay;
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->type, hom::HOMOverlay::kStory);
  story->Close(std::string());
  EXPECT_FALSE(room_.AmbienceStopped);
}

TEST_F(NavigationRoomTest, TheSpeakerLeavesTheRoomWhileItsDialogIsOpen) {
  hom::HOMItem* guide = Add("guide");
  hom::HOMDialog dialog(&room_, std::string());
  dialog.SetItem(guide);
  EXPECT_TRUE(guide->IsShown());
  dialog.Open(std::string(), std::string());
  EXPECT_TRUE(guide->IsTalking());
  EXPECT_FALSE(guide->IsShown());
  EXPECT_TRUE(guide->IsVisible());  // its own flag, and so the save, stay as they were
  dialog.CloseNow();
  EXPECT_FALSE(guide->IsTalking());
  EXPECT_TRUE(guide->IsShown());
}

}  // namespace navigation_room_test
