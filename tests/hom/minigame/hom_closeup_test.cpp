// The close-up: outside clicks close it unless its record, flying items or the tutorial
// hold it open; its exit item always closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "doubles/fake_content.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/minigame/hom_closeup_minigame.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_dialog.h"
#include "hom/room/hom_item_transition.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::MinigameTest;

// An item flying somewhere without blocking the room's input.
class CloseupFlight : public hom::HOMItemTransition {
 public:
  using HOMItemTransition::HOMItemTransition;
  // The flight does not block the room's input, yet it still counts as moving, and that is what
  // holds the close-up open.
  bool IsBlocking() override { return false; }
};
std::unique_ptr<hom::HOMItemTransition> MakeCloseupFlight(hom::HOMItem* item, hom::HOMRoom* room) {
  return std::make_unique<CloseupFlight>(item, room, nullptr);
}

// This static flag outlives each test, so the fixture constructor resets it. FakeContent reads it
// through navigationBlocked.
bool& CloseupNavigationBlocked() {
  static bool blocked = false;
  return blocked;
}

// A panel that counts its list refreshes and close requests.
class CountingCloseupPanel : public hom::HOMGenUI {
 public:
  using HOMGenUI::HOMGenUI;
  void RefreshItems() override { ++refreshes; }
  void OnClosePressed() override { ++closes; }
  int refreshes = 0;
  int closes = 0;
};

// The panel is returned as a raw pointer made with new.
hom::HOMMinigameUIBase* MakeCountingCloseupPanel(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new CountingCloseupPanel(room, panel);
}

class CloseupTest : public MinigameTest {
 protected:
  // 'zero' has DisableClickClose[0] and still closes on outside clicks. 'held' writes its Type as
  // 'CloseUp' and is held open. The active area spans 256..768 by 192..576, and the exit item
  // spans 300..350 by 200..250.
  CloseupTest() {
    CloseupNavigationBlocked() = false;
    hom::HOMTransitionFactory::Instance().Register("closeup_flight", &MakeCloseupFlight, nullptr,
                                                   true);
    content_.navigationBlocked = [] { return CloseupNavigationBlocked(); };
    Items("{ Name = 'exit', IsVisible = true, IsActive = true }");
    Minigames(
        "{ Name = 'open', Type = 'closeup', ExitItem = 'exit' },"
        "{ Name = 'zero', Type = 'closeup', Parameters = 'DisableClickClose[0]' },"
        "{ Name = 'held', Type = 'CloseUp', Parameters = 'DisableClickClose', ExitItem = 'exit' },"
        "{ Name = 'panelled', Type = 'closeup', UIType = 'counting_closeup', ExitItem = 'exit' }");
    AddItem(parent_, "active_area", 256, 192, 512, 384);
    AddItem(parent_, "exit", 300, 200, 50, 50);
  }
  ~CloseupTest() override {
    // The holder is destroyed before the transitions are cleared.
    holder_.reset();
    hom::HOMTransitionManager::Clear();
  }

  // Each call replaces holder_, which destroys any close-up opened before. Activate runs before
  // any input is sent.
  hom::HOMMinigameCloseup* Open(const std::string& name) {
    holder_ = std::make_unique<hom::HOMMinigameHolder>(parent_);
    EXPECT_TRUE(holder_->Open(name));
    holder_->Activate();
    return static_cast<hom::HOMMinigameCloseup*>(holder_->minigame);
  }
  // The point 0.1,0.1 is about pixel 102,77, which lies outside the active area.
  void ClickOutside() { holder_->OnMouseDown(Vec2(0.1f, 0.1f), false); }

  hom::HOMSysOpt options_;
  test_doubles::FakeContent content_;
  std::unique_ptr<hom::HOMMinigameHolder> holder_;
};

TEST_F(CloseupTest, TheRecordDecidesWhetherAnOutsideClickCloses) {
  struct Case {
    const char* name;
    bool closes;
  } cases[] = {{"open", true}, {"zero", true}, {"held", false}};
  for (const Case& c : cases) {
    hom::HOMMinigameCloseup* closeup = Open(c.name);
    EXPECT_EQ(closeup->familyCode, hom::kFamilyCloseup);
    EXPECT_FALSE(closeup->CanSkip());
    ClickOutside();
    EXPECT_EQ(closeup->closeRequested, c.closes) << c.name;
    // A close request becomes the holder's closing flag only after an update.
    holder_->Update(0.1f);
    EXPECT_EQ(holder_->closing, c.closes) << c.name;
  }
}

TEST_F(CloseupTest, FlyingItemsAndABlockingTutorialKeepItOpenUntilTheNextClick) {
  hom::HOMMinigameCloseup* closeup = Open("open");
  // The flight belongs to the exit item. A click while the flight runs is ignored, not saved for
  // later. After the flight is cleared, a click during blocked navigation is also ignored; only
  // the third click closes.
  ASSERT_NE(hom::HOMTransitionManager::Start("closeup_flight", parent_->FindItem("exit"), parent_,
                                             0),
            nullptr);
  ClickOutside();
  EXPECT_FALSE(closeup->closeRequested);
  hom::HOMTransitionManager::Clear();
  CloseupNavigationBlocked() = true;
  ClickOutside();
  EXPECT_FALSE(closeup->closeRequested);
  CloseupNavigationBlocked() = false;
  ClickOutside();
  EXPECT_TRUE(closeup->closeRequested);
}

TEST_F(CloseupTest, AFlightTheOverlayHoldsStillDoesNotKeepItOpen) {
  hom::HOMMinigameCloseup* closeup = Open("open");
  // Taken in the room just before the close-up opened: the overlay over that room holds the
  // flight where it is.
  ASSERT_NE(hom::HOMTransitionManager::Start("closeup_flight", parent_->FindItem("exit"), parent_,
                                             0),
            nullptr);
  // The dialog overlay opened over the room holds the flight in place. The manager then still
  // counts the flight as busy but no longer as moving, so the outside click is allowed to close.
  hom::HOMPopupManager::Instance().AddOverlay(new hom::HOMDialog(nullptr, "HELD"), false, "", "",
                                              "");
  hom::HOMPopupManager::Instance().Update(0.1f);
  hom::HOMTransitionManager::Update(0.1f);
  EXPECT_TRUE(hom::HOMTransitionManager::IsBusy());
  EXPECT_FALSE(hom::HOMTransitionManager::IsMoving());
  ClickOutside();
  EXPECT_TRUE(closeup->closeRequested);
  // The dialog is closed again so it does not remain in the popup manager.
  hom::HOMPopupManager::Instance().CloseAll(false);
}

TEST_F(CloseupTest, TheExitItemClosesEvenWhenOutsideClicksDoNot) {
  hom::HOMMinigameCloseup* closeup = Open("held");
  // This point is about pixel 320,220, inside the exit item. It closes 'held' even though outside
  // clicks do not.
  holder_->OnMouseDown(Vec2(320.0f / 1024.0f, 220.0f / 768.0f), false);
  EXPECT_TRUE(closeup->closeRequested);
  // A close-up is never won: no win actions, no skip.
  EXPECT_FALSE(closeup->IsWon());
  EXPECT_TRUE(closeup->IsRoomExtension());
}

TEST_F(CloseupTest, ItsPanelRefreshesOnOpenAndTheExitItemAsksThePanelToClose) {
  // Registers the panel type named by the 'panelled' record.
  hom::HOMMinigameUIFactory::Instance().Add("counting_closeup", &MakeCountingCloseupPanel, true);
  hom::HOMMinigameCloseup* closeup = Open("panelled");
  auto* panel = dynamic_cast<CountingCloseupPanel*>(closeup->ui);
  ASSERT_NE(panel, nullptr);
  // Opening refreshes the panel exactly once.
  EXPECT_EQ(panel->refreshes, 1);
  EXPECT_EQ(panel->closes, 0);
  holder_->OnMouseDown(Vec2(320.0f / 1024.0f, 220.0f / 768.0f), false);
  // One exit click calls OnClosePressed once and also sets closeRequested.
  EXPECT_EQ(panel->closes, 1);
  EXPECT_TRUE(closeup->closeRequested);
}

TEST_F(CloseupTest, ItsOverlayIsAnExtensionOfTheRoomAndTheSolveClosesIt) {
  // The overlay is built straight over the parent room, without the popup manager.
  hom::HOMMinigameOverlay overlay(parent_, false);
  ASSERT_TRUE(overlay.OpenMinigame("held", false));
  overlay.holder->Activate();
  EXPECT_TRUE(overlay.IsRoomExtension());
  EXPECT_FALSE(overlay.WantsClose());
  // Solving a close-up means leaving it, even where outside clicks do not.
  overlay.holder->minigame->AutoSolve();
  EXPECT_TRUE(overlay.WantsClose());
  EXPECT_FALSE(overlay.holder->minigame->solved);
  overlay.holder->Update(0.1f);
  EXPECT_TRUE(overlay.holder->closing);
}

}  // namespace
