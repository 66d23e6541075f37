// The running game's earnings: which reward row pays at the end, the count-up (with and
// without skipping) that moves the time bonus into the money, and the banking on leaving.
#include "game/screens/cuc_game_summary_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "hom/core/hom_game_rms.h"

namespace {

// Each test builds its own CucGameSummaryUI and resets it to game_, which lives in the fixture so
// the pointer handed to ResetGame outlasts the summary.
class GameSummaryTest : public game_screen_test::GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    game_.Name = "g";
    // Row 0 has the tighter limit (60 seconds pays 100) and row 1 the looser one (120 seconds pays
    // 50).
    game_.RewardTime[0] = 60.0f;
    game_.RewardMoney[0] = 100;
    game_.RewardKeyword[0] = "FAST_ROW";
    game_.RewardTime[1] = 120.0f;
    game_.RewardMoney[1] = 50;
    game_.RewardKeyword[1] = "SLOW_ROW";
  }
  static bool Keyword(const char* name) {
    // False when no HOMGameRMS instance exists; the && keeps TestKeywords from being called then.
    return hom::HOMGameRMS::Instance() && hom::HOMGameRMS::Instance()->TestKeywords(name, 0);
  }
  // Counts up until finished; false after too many frames.
  static bool CountToEnd(CucGameSummaryUI& summary) {
    // 5000 frames of 0.05 seconds allow 250 seconds of counting before giving up.
    for (int i = 0; i < 5000 && summary.GetStep() != CucGameSummaryUI::kFinished; ++i) {
      summary.CountUp(0.05f);
    }
    return summary.GetStep() == CucGameSummaryUI::kFinished;
  }

  CucGameInfo game_;
};

TEST_F(GameSummaryTest, TheFirstRowWithinTheTimePaysAndEveryCountingRowSetsItsKeyword) {
  // Traced against the rows: 95 seconds misses row 0, so row 1 pays 50 and sets only SLOW_ROW; 30
  // seconds pays row 0's 100 and sets both keywords; 500 seconds in mode 1 pays nothing, while
  // mode 2 pays nothing yet still sets both.
  struct Case {
    float seconds;
    int playMode;
    float bonus;
    bool fastKeyword;
    bool slowKeyword;
  } cases[] = {
      {95.0f, 1, 50.0f, false, true},
      {30.0f, 1, 100.0f, true, true},
      {500.0f, 1, 0.0f, false, false},
      {500.0f, 2, 0.0f, true, true},
  };
  for (const Case& c : cases) {
    // Keywords and unbanked money carry over between cases, so each case clears them first.
    store_->ClearKeyword("FAST_ROW");
    store_->ClearKeyword("SLOW_ROW");
    SetGameVariable(kVarPlayMode, c.playMode);
    SetGameVariable(kVarUnbankedMoney, 0);
    CucGameSummaryUI summary;
    summary.ResetGame(&game_, false);
    summary.Prepare(c.seconds);
    EXPECT_EQ(summary.GetCounter(CucGameSummaryUI::kTimeBonus).target, c.bonus) << c.seconds;
    // Prepare moves the bonus into the unbanked money at once.
    EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), static_cast<int32_t>(c.bonus)) << c.seconds;
    EXPECT_EQ(Keyword("FAST_ROW"), c.fastKeyword) << c.seconds << " " << c.playMode;
    EXPECT_EQ(Keyword("SLOW_ROW"), c.slowKeyword) << c.seconds << " " << c.playMode;
    EXPECT_TRUE(summary.IsPrepared());
  }
}

TEST_F(GameSummaryTest, CountingUpPaysTheTimeBonusOnceWhetherSkippedOrNot) {
  for (bool skip : {false, true}) {
    SetGameVariable(kVarPlayMode, 1);
    SetGameVariable(kVarMoney, 1000);
    SetGameVariable(kVarUnbankedMoney, 0);
    CucGameSummaryUI summary;
    summary.ResetGame(&game_, false);
    // These two earnings add 50, so with the 50 time bonus at 95 seconds the total shown ends at
    // 100.
    summary.AddEarnings(CucGameSummaryUI::kBonusMoney, 30.0f);
    summary.AddEarnings(CucGameSummaryUI::kQuickFind, 20.0f);
    summary.Prepare(95.0f);
    summary.CountUp(0.0f);  // the opening has no timed actions: clicks may skip now
    ASSERT_TRUE(summary.IsIntroDone());
    if (skip) summary.RequestSkip();
    ASSERT_TRUE(CountToEnd(summary)) << skip;
    // Only the time bonus moves money here; the other earnings were paid when earned.
    EXPECT_EQ(GetGameVariable(kVarMoney), 1050) << skip;
    EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), 0) << skip;
    EXPECT_EQ(summary.GetCounter(CucGameSummaryUI::kTotal).shown, 100.0f) << skip;
    EXPECT_FALSE(summary.IsCountSoundOn());
  }
}

TEST_F(GameSummaryTest, BankingAddsTheUncountedBonusWithoutTheCap) {
  // Starting at kMaxMoney makes any added amount pass the cap.
  SetGameVariable(kVarMoney, kMaxMoney);
  SetGameVariable(kVarUnbankedMoney, 40);
  CucGameSummaryUI summary;
  summary.BankMoney();
  EXPECT_EQ(GetGameVariable(kVarMoney), kMaxMoney + 40);
  EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), 0);
}

TEST_F(GameSummaryTest, ShowWithoutPrepareOpensNothingAndHugeEarningsStoreClamped) {
  CucGameSummaryUI summary;
  summary.Show();
  EXPECT_FALSE(summary.IsPrepared());
  summary.ResetGame(&game_, false);
  summary.AddEarnings(CucGameSummaryUI::kBonusMoney, 3.0e10f);
  // 3.0e10 is beyond the int32_t range, so the stored value saturates at INT32_MAX.
  EXPECT_EQ(GetGameVariable(kVarSummaryFirst + 1), INT32_MAX);
}

}  // namespace
