// The game's minigame panels: the skip countdown with game variable 4, the goal line, the
// chain skip over minigame rows of one type, the page-flip panel's capture and turn through
// the book, and the Simon-says message that slides out 4 s after it has arrived.
#include "game/screens/cuc_gen_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/str_man.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_page_flip_book.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "support/temp_dir.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_widget.h"

namespace {

class PanelMinigame : public hom::HOMMinigameBase {
 public:
  explicit PanelMinigame(hom::HOMRoom* room) : HOMMinigameBase(room) {}
  bool IsWon() override { return false; }
  void SetupItems() override {}
  void AutoSolve() override {}
};

class MinigamePanelsTest : public game_screen_test::GameScreenFixture {};

TEST_F(MinigamePanelsTest, SkipOpensThirtySecondsPlusVariableFourAfterOpening) {
  SetGameVariable(4, 15);
  CucGameUI::Instance();  // registers the game's panel kinds
  std::unique_ptr<hom::HOMMinigameUIBase> made(
      hom::HOMMinigameUIFactory::Instance().Create("ui_generic", nullptr, nullptr));
  auto* panel = dynamic_cast<CucGenUI*>(made.get());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->skipButton, nullptr);
  panel->Open();
  EXPECT_FLOAT_EQ(panel->GetCountdown().duration, 45.0f);
  ASSERT_NE(panel->GetProgressWidget(), nullptr);
  EXPECT_TRUE(panel->GetProgressWidget()->Visible);
  EXPECT_FALSE(panel->skipButton->Active);
  EXPECT_EQ(CucGameUI::Instance().GetSubPanel(6).state, CucGameUI::kSlidingIn);
  for (int i = 0; i < 44; ++i) panel->Update(1.0f);
  EXPECT_FALSE(panel->skipButton->Active);
  EXPECT_NEAR(panel->GetProgressWidget()->GetProgress(), 44.0f / 45.0f, 1e-4f);
  panel->Update(0.9f);
  panel->Update(0.2f);  // the frame the countdown runs out in still shows the bar
  panel->Update(0.1f);
  EXPECT_TRUE(panel->skipButton->Active);
  EXPECT_FALSE(panel->GetProgressWidget()->Visible);
  EXPECT_TRUE(panel->OnSkip());
  EXPECT_EQ(GetGameVariable(4), 0);
  EXPECT_TRUE(panel->IsSkipTaken());
  panel->Close();
  EXPECT_EQ(CucGameUI::Instance().GetSubPanel(6).state, CucGameUI::kSlidingOut);
}

TEST_F(MinigamePanelsTest, AWaitOfNoLengthHasRunOutAtOnce) {
  for (int extra : {-30, -45}) {
    SetGameVariable(4, extra);
    CucGenUI panel(nullptr, nullptr);
    panel.Load();
    panel.Open();
    EXPECT_LT(panel.GetCountdown().remaining, 0.0f) << extra;
    panel.Update(0.1f);
    ASSERT_NE(panel.skipButton, nullptr);
    EXPECT_TRUE(panel.skipButton->Active) << extra;
    panel.Close();
  }
}

TEST_F(MinigamePanelsTest, SkipTakenBeforeTheEndFreezesTheCountdown) {
  CucGenUI panel(nullptr, nullptr);
  panel.Load();
  panel.Open();
  panel.Update(5.0f);
  EXPECT_TRUE(panel.OnSkip());
  panel.Update(100.0f);
  ASSERT_NE(panel.skipButton, nullptr);
  // The skip was taken: the button stays as it was.
  EXPECT_FALSE(panel.skipButton->Active);
  panel.Close();
}

// The goal line between skip and close shows the text of the minigame's name + "_GOAL" from
// the shipped list; a minigame the list has no goal for shows no line rather than its key.
TEST_F(MinigamePanelsTest, GoalLineShowsTheMinigamesGoalOrNothing) {
  ASSERT_TRUE(lang::StrMan::Instance().Load("localization/english.bin"));
  struct Case {
    const char* name;
    const char16_t* shown;
  };
  for (const Case& c :
       {Case{"lock_dials", u"Turn every dial to its first face."}, Case{"no_such_board", u""}}) {
    hom::MinigameInfo info;
    info.Name = c.name;
    PanelMinigame game(nullptr);
    game.data = &info;
    CucGenUI panel(nullptr, nullptr);
    panel.Load();
    panel.minigame = &game;
    panel.Open();
    ASSERT_NE(panel.panel, nullptr);
    ui::UIWidget* goal = panel.panel->FindByName(CucGenUI::kGoalWidget);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->text.displayText, std::u16string(c.shown)) << c.name;
    EXPECT_EQ(goal->Visible, *c.shown != u'\0') << c.name;
    panel.Close();
    panel.minigame = nullptr;
  }
}

// Minigame rows of a temporary folder.
class ChainSkipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("infos/minigames.lua", R"(Minigames = {
      { Name = "page1", Type = "jigsaw", NextGame = "page2" },
      { Name = "page2", Type = "JIGSAW", NextGame = "page3" },
      { Name = "page3", Type = "jigsaw" },
      { Name = "loop1", Type = "swap", NextGame = "loop2" },
      { Name = "loop2", Type = "swap", NextGame = "loop1" },
      { Name = "alone", Type = "swap" },
      { Name = "broken", Type = "swap", NextGame = "missing" },
    })");
    hom::MinigameData::Instance().Load();
  }
  // The holder's completion record after a skip from the named row, empty when none.
  std::string SkipFrom(const std::string& name, bool* answer) {
    hom::HOMMinigameHolder holder(nullptr);
    PanelMinigame minigame(nullptr);
    minigame.data = hom::MinigameData::Instance().Find(name);
    EXPECT_NE(minigame.data, nullptr) << name;
    CucFTDUI panel(nullptr, nullptr);
    panel.minigame = &minigame;
    panel.holder = &holder;
    panel.OnSkipPressed();
    EXPECT_TRUE(panel.IsChainSkipUsed());
    *answer = panel.SkipChain();
    minigame.data = nullptr;
    return holder.completeWith;
  }

  graphics_test::FakeGraphics gfx_;
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
};

TEST_F(ChainSkipTest, SkipJumpsToTheLastGameOfTheChain) {
  struct Case {
    const char* from;
    const char* last;
    bool answer;
  } cases[] = {
      {"page1", "page3", true}, {"page2", "page3", true}, {"page3", "", false},
      // A chain that comes back on itself stops at the row it has passed.
      {"loop1", "loop2", true}, {"alone", "", false}, {"broken", "", false},
  };
  for (const Case& c : cases) {
    bool answer = false;
    EXPECT_EQ(SkipFrom(c.from, &answer), c.last) << c.from;
    EXPECT_EQ(answer, c.answer) << c.from;
  }
}

TEST_F(ChainSkipTest, GenericPanelHasNoChainSkip) {
  hom::HOMMinigameHolder holder(nullptr);
  PanelMinigame minigame(nullptr);
  minigame.data = hom::MinigameData::Instance().Find("page1");
  CucGenUI panel(nullptr, nullptr);
  panel.minigame = &minigame;
  panel.holder = &holder;
  panel.OnSkipPressed();
  EXPECT_FALSE(panel.IsChainSkipUsed());
  EXPECT_TRUE(holder.completeWith.empty());
  minigame.data = nullptr;
}

TEST_F(MinigamePanelsTest, PageFlipOpenWithoutCapturedFrontReleasesTheBook) {
  PanelMinigame minigame(nullptr);
  CucPageFlipUI panel(nullptr, nullptr);
  panel.Load();
  panel.minigame = &minigame;
  vfx::VFXBookUIObj page("game_screen", "");
  ASSERT_TRUE(GetPageFlipBook().Create(page));
  panel.Open();
  EXPECT_EQ(GetPageFlipBook().GetBook(), nullptr);
  EXPECT_FALSE(panel.IsBusy());
  // Without a next game a completed page-flip game captures nothing when it closes.
  EXPECT_TRUE(panel.OnSkip());
  EXPECT_FALSE(panel.IsFlipPending());
  panel.Close();
  EXPECT_EQ(GetPageFlipBook().GetBook(), nullptr);
}

TEST_F(MinigamePanelsTest, CompletedPageFlipGameWithANextGameCapturesTheFrontPage) {
  hom::MinigameInfo row;
  row.Name = "page1";
  row.NextGame = "page2";
  PanelMinigame first(nullptr);
  first.data = &row;
  CucPageFlipUI panel(nullptr, nullptr);
  panel.Load();
  panel.minigame = &first;
  panel.Open();
  EXPECT_FALSE(panel.OnSkip());  // the countdown stops for the page turn
  EXPECT_TRUE(panel.IsFlipPending());
  panel.Close();
  EXPECT_EQ(GetPageFlipBook().GetState(), PageFlipBook::kFrontCaptured);

  PanelMinigame second(nullptr);
  CucPageFlipUI next(nullptr, nullptr);
  next.Load();
  next.minigame = &second;
  next.Open();
  // The book turned from the first game's page to the second's; StartFlip reported false.
  EXPECT_EQ(GetPageFlipBook().GetState(), PageFlipBook::kTurning);
  EXPECT_TRUE(next.IsBusy());
  for (int i = 0; i < 30 && next.IsBusy(); ++i) next.Update(0.1f);
  EXPECT_EQ(GetPageFlipBook().GetState(), PageFlipBook::kTurned);
  next.Close();
  EXPECT_EQ(GetPageFlipBook().GetBook(), nullptr);
  first.data = nullptr;
}

TEST_F(MinigamePanelsTest, SimonSaysMessageLeavesFourSecondsAfterArriving) {
  hom::MinigameInfo row;
  row.Name = "bells";
  PanelMinigame minigame(nullptr);
  minigame.data = &row;
  CucSimonSaysUI panel(nullptr, nullptr);
  panel.Load();
  panel.minigame = &minigame;
  CucSimonSaysPanel* message = panel.GetMessagePanel();
  ASSERT_NE(message, nullptr);
  ASSERT_NE(message->GetText(), nullptr);
  panel.ShowMessage(u"again", u"");
  EXPECT_FALSE(panel.IsMessageShown());  // only while the panel is open
  panel.Open();
  panel.ShowMessage(u"again", u"");
  EXPECT_EQ(message->GetText()->GetText(), "bells_again");
  EXPECT_TRUE(panel.IsMessageShown());
  panel.Update(0.2f);  // slid in; the display time runs from this frame
  EXPECT_EQ(message->state, ui::UIGenSlidingPanel::kOpen);
  panel.Update(3.7f);
  EXPECT_EQ(message->state, ui::UIGenSlidingPanel::kOpen);
  panel.Update(0.2f);
  EXPECT_EQ(message->state, ui::UIGenSlidingPanel::kClosing);
  panel.Update(0.2f);
  EXPECT_FALSE(panel.IsMessageShown());
  panel.Close();
  minigame.data = nullptr;
}

// The message panel outlives the game that showed it: a game left while its message slid out
// must not leave the next game's message half off the screen, nor hidden.
TEST_F(MinigamePanelsTest, SimonSaysMessageOfTheNextGameComesInWhole) {
  hom::MinigameInfo row;
  row.Name = "bells";
  PanelMinigame minigame(nullptr);
  minigame.data = &row;
  Vec2 open;
  {
    CucSimonSaysUI first(nullptr, nullptr);
    first.Load();
    first.minigame = &minigame;
    first.Open();
    first.ShowMessage(u"again", u"");
    first.Update(0.2f);
    CucSimonSaysPanel* message = first.GetMessagePanel();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->widget, nullptr);
    open = message->widget->position;
    message->Close();
    first.Update(0.05f);  // a third of the way out when the game leaves
    EXPECT_LT(message->widget->position.x, open.x);
    first.Close();
  }
  CucSimonSaysUI second(nullptr, nullptr);
  second.Load();
  second.minigame = &minigame;
  second.Open();
  second.ShowMessage(u"again", u"");
  second.Update(0.2f);
  CucSimonSaysPanel* message = second.GetMessagePanel();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->state, ui::UIGenSlidingPanel::kOpen);
  EXPECT_FLOAT_EQ(message->widget->position.x, open.x);
  EXPECT_FLOAT_EQ(message->widget->position.y, open.y);
  EXPECT_TRUE(message->widget->Visible);
  second.Close();
  minigame.data = nullptr;
}

}  // namespace
