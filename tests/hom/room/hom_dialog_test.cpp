// The dialog overlay playing the demo's dialog: the guide fades in, an option leads on with
// the guide sliding to its other slot, the coin option hands its action to the room, and the
// end walks the guide out, hides the panel and runs the close actions once.
#include "hom/room/hom_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutscene/dialog_data.h"
#include "cutscene/dialog_player.h"
#include "cutscene/ui_panel_anim.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom_dialog_test {

using cutscene::DialogActor;

struct DialogRun {
  hom::HOMRoom* room;
  std::string actions;
};
std::vector<DialogRun>* g_dialogRuns = nullptr;

// Stands for the steps the room builds of a list: records the list and the room.
class DialogRunAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    if (g_dialogRuns) g_dialogRuns->push_back({GetRoom(), GetListName()});
    done_ = true;
  }
};
std::unique_ptr<hom::HOMAction> MakeDialogRun(hom::HOMItem* item, hom::ActionInfo* record,
                                              hom::HOMRoom* room) {
  return std::make_unique<DialogRunAction>(item, record, room);
}

class HOMDialogTest : public ::testing::Test {
 protected:
  HOMDialogTest() : data_(std::string(VANTOR_TEST_DATA) + "/../../data") {
    cutscene::DialogDataSet::ResetInstance();
    cutscene::DialogAnimSet::ResetInstance();
    // GIVE_COIN is a list of the demo's action table (one TEST_KEYWORD step); AFTER_TALK is
    // not, so it is built as an inline action of its own name.
    for (const char* type :
         {"SET_KEYWORD", "TEST_KEYWORD", "AFTER_TALK", "SET_FLAG", "NEVER", "A", "B"})
      hom::HOMActionRegistry::Instance().Register(type, &MakeDialogRun, true);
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
  hom::HOMRoom roomObject_;
  hom::HOMRoom* room_ = &roomObject_;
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

  // The coin: its action goes to the room, then the guide's answer about the coin follows,
  // the guide staying in its slot, with two options.
  Widget("option2")->FireEvent(ui::kEventLmbRelease);
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].room, room_);
  EXPECT_EQ(runs_[0].actions, "GIVE_COIN");
  EXPECT_EQ(dialog.player->currentScene->Name, "IntroCoin");
  EXPECT_EQ(guide->slotIndex, 0);
  EXPECT_EQ(Widget("option1_label")->GetText(), "Thanks!");
  EXPECT_EQ(Widget("option2_label")->GetText(), "Tell me more");
  EXPECT_FALSE(Widget("option3")->Visible);
  Settle(dialog);
  // Tell me more: Intro2 follows with the guide sliding to the second slot.
  Widget("option2")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(runs_.size(), 1u);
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

TEST_F(HOMDialogTest, DialogsReplaceDialogsAndRunCloseActionsOnce) {
  hom::HOMPopupManager& pm = hom::HOMPopupManager::Instance();
  int closings = 0;
  pm.closing.Register(
      this, [](hom::HOMOverlay*, void* user) { ++*static_cast<int*>(user); }, &closings);

  // Two dialogs in one frame: the second closes the first at once, before its scene ran.
  auto* first = new hom::HOMDialog(room_, "SET_FLAG");
  first->SetDialogName("no_such_scene");
  EXPECT_EQ("no_such_scene", first->GetName());
  EXPECT_EQ(hom::HOMOverlay::kDialog, first->type);
  pm.AddOverlay(first, false, "", "", "");
  pm.AddOverlay(new hom::HOMDialog(nullptr, "NEVER"), false, "", "", "");
  pm.Update(0.1f);
  EXPECT_TRUE(first->opened);
  EXPECT_TRUE(first->closed);
  EXPECT_EQ(1, closings);
  // The second opens; its scene is empty, so it is done at once and, without a room, runs
  // nothing.
  pm.Update(0.1f);
  pm.Update(0.1f);
  EXPECT_TRUE(pm.GetOverlays().empty());
  EXPECT_TRUE(runs_.empty());

  // The room splits the close list into its actions.
  pm.AddOverlay(new hom::HOMDialog(room_, "A B"), true, "", "", "");
  pm.Update(0.1f);
  pm.Update(0.1f);
  pm.Update(0.1f);
  ASSERT_EQ(runs_.size(), 2u);
  EXPECT_EQ(runs_[0].actions, "A");
  EXPECT_EQ(runs_[1].actions, "B");
  EXPECT_EQ(runs_[1].room, room_);
  EXPECT_TRUE(pm.GetOverlays().empty());
  pm.closing.Unregister(this);
  hom::HOMPopupManager::ResetInstance();

  // The pool letting go of the room moves a dialog to the room below it.
  hom::HOMRoom below;
  room_->SetSubRoom(&below);
  hom::HOMDialog loose(room_, "");
  hom::HOMRoom other;
  hom::RoomReleasedEvent().Fire(&other);
  EXPECT_EQ(room_, loose.room);
  hom::RoomReleasedEvent().Fire(room_);
  EXPECT_EQ(&below, loose.room);
  room_->SetSubRoom(nullptr);

  // An item going away is forgotten by the dialog it speaks in; another item is not.
  struct Speaker : hom::HOMItem {
    using hom::HOMItem::HOMItem;
    void Draw(const Vec2&, const Vec2&, float) override {}
  };
  auto speaker = std::make_unique<Speaker>(room_);
  auto bystander = std::make_unique<Speaker>(room_);
  loose.SetItem(speaker.get());
  bystander.reset();
  EXPECT_EQ(speaker.get(), loose.item);
  speaker.reset();
  EXPECT_EQ(nullptr, loose.item);
}

}  // namespace hom_dialog_test
