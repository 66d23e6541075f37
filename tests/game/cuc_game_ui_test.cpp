// The game-screen UI on the demo's panel: the tooltip's priorities and timeouts, the sliding
// sub-panels turning back, the clock's digits, the hint recharge with its speed-up and
// blockers, and the money text.
#include "game/screens/cuc_game_ui.h"

#include <gtest/gtest.h>

#include "game/pet/pet.h"
#include "game/pet/pet_tables.h"
#include "game/screens/cuc_pet_manager.h"
#include "gameflow/popup_manager.h"

#include <filesystem>
#include <iterator>
#include <string>

#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "script/script_constants.h"
#include "ui/ui_manager.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

namespace {

class GameUITest : public game_screen_test::GameScreenFixture {
 protected:
  CucGameUI& ui() { return CucGameUI::Instance(); }
  std::string Tooltip() {
    const std::u16string& t = ui().GetTooltipText();
    return std::string(t.begin(), t.end());
  }
  int Digit(int i) {
    auto* roller = dynamic_cast<ui::UIRollerWidget*>(
        ui().GetPanel()->FindByNameF("clock_num%i", i + 1));
    if (!roller) return -2;
    return roller->target >= 0 ? roller->target : roller->current;
  }
};

TEST_F(GameUITest, TooltipPrioritiesAndTimeouts) {
  struct Step {
    const char* text;
    float timeout;
    int32_t priority;
    float then;  // seconds of update after it
    const char* shown;
  } steps[] = {
      // A timed tooltip holds against lower priorities while it runs; equal ones replace it.
      {"a", 4.0f, 0, 1.0f, "a"},
      {"b", 2.0f, -1, 0.0f, "a"},
      {"c", 4.0f, 0, 0.0f, "c"},
      // Run out: it clears itself, and then anything shows.
      {"", 0.0f, 0, 4.5f, ""},
      {"d", 2.0f, -5, 0.0f, "d"},
      // Timeout 0 never runs out and holds against lower priorities.
      {"e", 0.0f, 1, 100.0f, "e"},
      {"f", 5.0f, 0, 0.0f, "e"},
      {"g", 5.0f, 1, 0.0f, "g"},
      // A negative timeout never runs out and holds against nothing.
      {"h", -1.0f, 9, 100.0f, "h"},
      {"i", 1.0f, 0, 0.0f, "i"},
  };
  ASSERT_NE(ui().GetPanel(), nullptr);
  ui().BeginGame();
  for (const Step& s : steps) {
    if (*s.text) ui().SetTooltip(s.text, s.timeout, s.priority);
    for (float t = 0.0f; t < s.then; t += 0.5f) ui().Update(0.5f);
    EXPECT_EQ(Tooltip(), s.shown) << "after " << s.text;
  }
}

// A message that still holds against lower priorities goes with its screen all the same:
// a new game, the demo room's start and its end each take it away.
TEST_F(GameUITest, AHeldTooltipGoesWithItsScreen) {
  ASSERT_NE(ui().GetPanel(), nullptr);
  void (*const ends[])(CucGameUI&) = {
      [](CucGameUI& u) { u.BeginGame(); },
      [](CucGameUI& u) { u.BeginTooltipOnly(); },
      [](CucGameUI& u) { u.EndTooltipOnly(); },
  };
  for (size_t i = 0; i < std::size(ends); ++i) {
    ui().BeginGame();
    ui().SetTooltip("found", 4.0f, 0);
    ui().Update(0.5f);
    ends[i](ui());
    EXPECT_EQ(Tooltip(), "") << "end " << i;
    EXPECT_FALSE(ui().IsTooltipShown()) << "end " << i;
  }
  ui().EndTooltipOnly();
}

TEST_F(GameUITest, SubPanelTurnsBackFromWhereItIs) {
  ASSERT_NE(ui().GetPanelWidget(1), nullptr);
  ui().BeginGame();
  const CucGameUI::SubPanel& inventory = ui().GetSubPanel(1);
  EXPECT_EQ(inventory.state, CucGameUI::kHidden);
  ui().ShowPanel(1);
  ui().Update(0.6f);
  EXPECT_EQ(inventory.state, CucGameUI::kShown);
  EXPECT_EQ(inventory.widget->position.y, inventory.shownPosition.y);

  ui().HidePanel(1);
  ui().Update(0.2f);
  EXPECT_EQ(inventory.state, CucGameUI::kSlidingOut);
  const float y = inventory.widget->position.y;
  ui().ShowPanel(1);
  EXPECT_EQ(inventory.state, CucGameUI::kSlidingIn);
  EXPECT_NEAR(inventory.timer.remaining, 0.2f, 1e-5f);
  ui().Update(0.0f);
  EXPECT_NEAR(inventory.widget->position.y, y, 1e-5f);  // no jump at the turn
  ui().Update(0.21f);
  EXPECT_EQ(inventory.state, CucGameUI::kShown);

  // Indices outside 0..6 are ignored.
  for (int index : {-1, 7, 100}) {
    ui().ShowPanel(index);
    ui().HidePanel(index);
    EXPECT_EQ(ui().GetPanelWidget(index), nullptr);
  }
  ui().ShowMinigamePanel(5);
  EXPECT_EQ(ui().GetSubPanel(5).state, CucGameUI::kSlidingIn);
  ui().ShowMinigamePanel(2);  // not a minigame panel
  EXPECT_EQ(ui().GetSubPanel(2).state, CucGameUI::kHidden);
}

// Every sub-panel slides in over the screen's edge nearer its place and every inventory slot
// waits past its bar's edge: none passes the room's middle on its way (the inventory bar at the
// bottom once came down from the top, its pictures through the room).
TEST_F(GameUITest, SubPanelsAndSlotsNeverCrossTheRoom) {
  ASSERT_NE(ui().GetPanelWidget(1), nullptr);
  ASSERT_FALSE(ui().GetSlots().empty());
  ui().BeginGame();
  for (int i = 1; i < CucGameUI::kSubPanelCount; ++i) {
    const CucGameUI::SubPanel& sub = ui().GetSubPanel(i);
    if (!sub.widget) continue;
    const bool high = sub.shownPosition.y + 0.5f * sub.widget->size.y < 0.5f;
    ui().ShowPanel(i);
    for (int step = 0; step < 12; ++step) {
      ui().Update(0.05f);
      const float top = sub.widget->position.y;
      const float bottom = top + sub.widget->size.y;
      if (high) {
        EXPECT_LT(bottom, 0.5f) << CucGameUI::kSubPanelNames[i] << " step " << step;
      } else {
        EXPECT_GT(top, 0.5f) << CucGameUI::kSubPanelNames[i] << " step " << step;
      }
    }
    EXPECT_EQ(sub.state, CucGameUI::kShown) << CucGameUI::kSubPanelNames[i];
    ui().HidePanel(i);
    ui().Update(0.6f);
  }
  const float barTop = ui().GetSubPanel(1).shownPosition.y;
  for (const CucGameUI::Slot& slot : ui().GetSlots()) {
    EXPECT_GT(slot.shownPosition.y, barTop);
    EXPECT_GE(slot.hiddenPosition.y, 1.0f);
  }
}

TEST_F(GameUITest, ClockDigitsAndUntimedPlay) {
  struct Case {
    int32_t mode;
    float seconds;
    int digits[5];
  } cases[] = {
      {1, 3725.0f, {1, 0, 2, 0, 5}},
      {1, 36000.0f, {0, 0, 0, 0, 0}},  // hours modulo 10
      {1, 35999.0f, {9, 5, 9, 5, 9}},
      {2, 3725.0f, {0, 0, 0, 0, 0}},
  };
  ui().BeginGame();
  for (const Case& c : cases) {
    SetGameVariable(kVarPlayMode, c.mode);
    ui().SetClock(false, true, c.seconds);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Digit(i), c.digits[i]) << c.seconds << " digit " << i;
  }
  // Running untimed: the rollers stay at 0 while variable 7 counts the seconds.
  SetGameVariable(kVarPlayMode, 2);
  ui().SetClock(true, true, 0.0f);
  for (int i = 0; i < 25; ++i) ui().Update(0.1f);
  EXPECT_EQ(GetGameVariable(kVarPlayClock), 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Digit(i), 0);
  // A clock blocker stops it.
  int blocker = 0;
  ui().SetClockBlocker(true, &blocker);
  ui().SetClockBlocker(true, &blocker);
  for (int i = 0; i < 25; ++i) ui().Update(0.1f);
  EXPECT_EQ(GetGameVariable(kVarPlayClock), 2);
  ui().SetClockBlocker(false, &blocker);
  EXPECT_FALSE(ui().HasClockBlocker());
}

TEST_F(GameUITest, HintRechargeSpeedsUpAndStandsStillWhileBlocked) {
  ui().BeginGame();
  EXPECT_LT(ui().GetHintTimer().remaining, 0.0f);  // ready
  ui().RestartHintRecharge();
  EXPECT_FLOAT_EQ(ui().GetHintTimer().remaining, 30.0f);
  ui().UpdateHintButton(10.0f);
  EXPECT_FLOAT_EQ(ui().GetHintTimer().remaining, 20.0f);
  int blocker = 0;
  ui().SetClockBlocker(true, &blocker);
  ui().UpdateHintButton(10.0f);
  EXPECT_FLOAT_EQ(ui().GetHintTimer().remaining, 20.0f);
  ui().SetClockBlocker(false, &blocker);
  ui().SpeedUpHint();
  EXPECT_TRUE(ui().IsHintSpedUp());
  ui().UpdateHintButton(1.0f);
  EXPECT_FLOAT_EQ(ui().GetHintTimer().remaining, 10.0f);
  ui().UpdateHintButton(1.5f);
  EXPECT_LT(ui().GetHintTimer().remaining, 0.0f);
  EXPECT_FALSE(ui().IsHintSpedUp());
}

TEST_F(GameUITest, MoneyTextFollowsVariableFive) {
  SetGameVariable(kVarMoney, 1200);
  SetGameVariable(kVarUnbankedMoney, 34);
  ui().BeginGame();
  EXPECT_EQ(GetGameVariable(kVarMoney), 1234);
  EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), 0);
  ui::UIWidget* money = ui().GetPanel()->FindByName("money_text");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetText(), "1,234");
  SetGameVariable(kVarMoney, 999999);
  ui().Update(0.01f);
  EXPECT_EQ(money->GetText(), "999,999");
}

TEST_F(GameUITest, ZeroRechargeTimeIsReadyAndForgottenWidgetsAreNotTouched) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("infos"));
  dir.Write("infos/constants.lua", "Constants = { { Name = \"HINT_TIME\", Data = 0 } }\n");
  testing_support::ScopedWorkingFolder cwd(dir.path());
  script::ScriptConstants::ResetInstance();
  CucGameUI::ResetInstance();
  ui().BeginGame();  // no panel in this folder: every widget is missing
  EXPECT_EQ(ui().GetPanel(), nullptr);
  ui().RestartHintRecharge();
  ui().UpdateHintButton(0.0f);
  EXPECT_LT(ui().GetHintTimer().remaining, 0.0f);
  script::ScriptConstants::ResetInstance();
}

TEST_F(GameUITest, DestroyedPanelIsForgotten) {
  ui::UIWidget* panel = ui().GetPanel();
  ASSERT_NE(panel, nullptr);
  ui::UIManager::Instance().RemovePanel(panel, true);
  EXPECT_EQ(ui().GetPanel(), nullptr);
  EXPECT_EQ(ui().GetPanelWidget(0), nullptr);
  ui().BeginGame();
  ui().SetTooltip("x", 1.0f, 0);
  ui().SetClock(true, true, 5.0f);
  ui().Update(0.5f);
  ui().ShowInventoryPanel(true);
}

// While a popup shows or waits to show, the pet on the hint button stands still with the
// clock; it moves again once the popup is gone.
TEST_F(GameUITest, ThePetStandsStillWhileAPopupShows) {
  struct CountingPet : pet::Pet {
    using pet::Pet::Pet;
    void Update(float dt) override { time += dt; }
    float time = 0.0f;
  };
  static pet::PetInfo info;
  info.Name = "counting";
  auto* pet = new CountingPet(&info);
  CucPetManager& manager = CucPetManager::Instance();
  manager.SetPet(pet);  // the profile takes it over
  ui().BeginGame();
  ui().Update(0.25f);
  EXPECT_FLOAT_EQ(pet->time, 0.25f);

  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  ASSERT_NE(popups.AddPopup("ui/gamemode.ui", ""), nullptr);
  ASSERT_NE(popups.ShowPopup("gamemode", gameflow::PopupDoneCallback(), true, false), nullptr);
  ASSERT_GT(popups.CountActivePopups(true), 0);
  ui().Update(0.5f);
  EXPECT_FLOAT_EQ(pet->time, 0.25f);
  popups.Reset();
  ui().Update(0.5f);
  EXPECT_FLOAT_EQ(pet->time, 0.75f);
  manager.ReleasePet(pet);
  if (store_->GetPet() != pet) delete pet;  // not taken over without a current profile
}

}  // namespace
