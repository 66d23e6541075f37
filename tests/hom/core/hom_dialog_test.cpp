// The dialog overlay playing the demo's dialog: the guide fades in, an option leads on with
// the guide sliding to its other slot, the coin option hands its action to the room, and the
// end walks the guide out, hides the panel and runs the close actions once.
#include "hom/core/hom_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "cutscene/ui_panel_anim.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_room_links.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using cutscene::DialogActor;

struct DialogRun {
  hom::HOMRoom* room;
  std::string actions;
  void* context;
};
std::vector<DialogRun>* g_dialogRuns = nullptr;

void RecordDialogRun(hom::HOMRoom* room, const std::string& actions, void* context) {
  if (g_dialogRuns) g_dialogRuns->push_back({room, actions, context});
}

class HOMDialogTest : public ::testing::Test {
 protected:
  HOMDialogTest() : data_(std::string(VANTOR_TEST_DATA) + "/../../data") {
    cutscene::DialogDataSet::ResetInstance();
    cutscene::DialogAnimSet::ResetInstance();
    hom::RoomLinks links;
    links.runActions = &RecordDialogRun;
    hom::SetRoomLinks(links);
    g_dialogRuns = &runs_;
  }
  ~HOMDialogTest() override { g_dialogRuns = nullptr; }

  // Frames of 0.1 s until the stage is quiet.
  void Settle(hom::HOMDialog& dialog) {
    for (int i = 0; i < 10; ++i) dialog.UpdateAnims(0.1f);
  }
  DialogActor* Guide(hom::HOMDialog& dialog) {
    const auto& actors = dialog.player->GetActors();
    return actors.size() == 1 && actors[0]->name == "guide" ? actors[0].get() : nullptr;
  }
  static ui::UIWidget* Widget(const std::string& name) {
    return ui::UIManager::Instance().FindWidget(name);
  }

  graphics_test::FakeGraphics graphics_;
  testing_support::ScopedWorkingFolder data_;
  std::vector<DialogRun> runs_;
  int roomToken_ = 0;
  hom::HOMRoom* room_ = reinterpret_cast<hom::HOMRoom*>(&roomToken_);
};

TEST_F(HOMDialogTest, DemoDialogPlaysThroughToItsEnd) {
  hom::HOMDialog dialog(room_, "AFTER_TALK");
  dialog.SetDialogName("Intro");
  dialog.Open("", "");
  ASSERT_NE(dialog.player, nullptr);
  DialogActor* guide = Guide(dialog);
  ASSERT_NE(guide, nullptr);
  EXPECT_NE(dynamic_cast<cutscene::UIPanelAnimationFade*>(guide->animation.get()), nullptr);
  ui::UIWidget* panel = Widget("dialog");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Visible);
  Settle(dialog);
  EXPECT_TRUE(panel->Visible);
  EXPECT_FLOAT_EQ(guide->colour.w, 1.0f);
  EXPECT_EQ(Widget("option1_label")->GetText(), "Tell me more");
  EXPECT_TRUE(Widget("option3")->Visible);

  // The coin: its action goes to the room with the dialog as context, then Intro2 follows
  // with the guide sliding to the second slot.
  Widget("option2")->FireEvent(ui::kEventLmbRelease);
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].room, room_);
  EXPECT_EQ(runs_[0].actions, "GIVE_COIN");
  EXPECT_EQ(runs_[0].context, &dialog);
  EXPECT_EQ(dialog.player->currentScene->Name, "Intro2");
  EXPECT_NE(dynamic_cast<cutscene::UIPanelAnimationSlide*>(guide->animation.get()), nullptr);
  EXPECT_EQ(guide->slotIndex, 1);
  // Intro2 offers one option: the others hide.
  EXPECT_FALSE(Widget("option2")->Visible);
  EXPECT_FALSE(Widget("option3")->Visible);
  Settle(dialog);
  EXPECT_FALSE(dialog.done);

  // "_end": the guide walks out, the panel hides, the close actions run once.
  Widget("option1")->FireEvent(ui::kEventLmbRelease);
  EXPECT_NE(dynamic_cast<cutscene::UIPanelAnimationExit*>(guide->animation.get()), nullptr);
  Settle(dialog);
  EXPECT_TRUE(dialog.done);
  EXPECT_FALSE(panel->Visible);
  ASSERT_EQ(runs_.size(), 2u);
  EXPECT_EQ(runs_[1].actions, "AFTER_TALK");
  Settle(dialog);
  EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(HOMDialogTest, CloseWhilePlayingEndsTheSceneFirst) {
  hom::HOMDialog dialog(room_, "");
  dialog.SetDialogName("Intro");
  dialog.Open("", "");
  Settle(dialog);
  dialog.Close("");
  EXPECT_FALSE(dialog.closed);
  EXPECT_NE(dynamic_cast<cutscene::UIPanelAnimationExit*>(Guide(dialog)->animation.get()), nullptr);
  Settle(dialog);
  EXPECT_TRUE(dialog.done);
  dialog.Close("");
  EXPECT_TRUE(dialog.closed);

  // CloseNow takes the stage down at once.
  hom::HOMDialog other(room_, "");
  other.SetDialogName("Intro");
  other.Open("", "");
  other.CloseNow();
  EXPECT_TRUE(other.closed);
  EXPECT_EQ(other.player, nullptr);
  EXPECT_FALSE(Widget("dialog")->Visible);
}

}  // namespace
