#include "game/tables/game_variables.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/game_rms.h"
#include "script/script_constants.h"
#include "script/script_fixture.h"

namespace {

class GameVariablesTest : public script_test::ScriptFixture {
 protected:
  // A fresh store replaces store_ and becomes the global instance; with false no profile is added,
  // so there is no current profile.
  void MakeStore(bool withProfile) {
    store_ = std::make_unique<GameRMS>();
    store_->SetSaveLocation(Folder(), "vars.rms");
    store_->Load();
    if (withProfile) {
      ASSERT_TRUE(store_->AddProfile("Ann", "", ""));
    }
    GameRMS::SetInstance(store_.get());
  }
  static std::string Folder() {
    // getcwd fills buf with the working folder; a slash is appended so the save file name can
    // follow it.
    char buf[4096];
    return std::string(getcwd(buf, sizeof(buf))) + "/";
  }

  std::unique_ptr<GameRMS> store_;
};

TEST_F(GameVariablesTest, BoundsAndMissingProfile) {
  GameRMS::SetInstance(nullptr);
  SetGameVariable(5, 10);
  // With no store instance the set is dropped and the get reads 0.
  EXPECT_EQ(GetGameVariable(5), 0);

  MakeStore(false);  // a store without a current profile
  SetGameVariable(5, 10);
  EXPECT_EQ(GetGameVariable(5), 0);

  MakeStore(true);
  for (int number : {0, 5, 2999}) {
    SetGameVariable(number, number + 7);
    EXPECT_EQ(GetGameVariable(number), number + 7);
  }
  // -1 and 3000 fall outside 0 to 2999: the set is ignored and the get reads 0.
  for (int number : {-1, 3000}) {
    SetGameVariable(number, 4);
    EXPECT_EQ(GetGameVariable(number), 0);
  }
  // Variable 2999 is kept as profile value 2999.
  EXPECT_EQ(store_->GetProfileValue(2999), 2999 + 7);
}

TEST_F(GameVariablesTest, AddMoneyClamps) {
  MakeStore(true);
  struct Case {
    int32_t money;
    int32_t amount;
    int32_t after;
  };
  // Each case gives the money before, the amount added and the result; 999989 + 20 and 500000 +
  // INT_MAX are clamped to kMaxMoney, while 30 - 50 and 100 + INT_MIN stop at 0.
  const Case cases[] = {
      {30, -50, 0},      {999989, 20, kMaxMoney},
      {100, 23, 123},    {500000, INT_MAX, kMaxMoney},  // would wrap in 32 bits
      {100, INT_MIN, 0}, {kMaxMoney, 0, kMaxMoney},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    SetGameVariable(kVarMoney, c.money);
    AddMoney(c.amount);
    EXPECT_EQ(GetGameVariable(kVarMoney), c.after);
  }
}

TEST_F(GameVariablesTest, TunablesWithDefaultsAndFromTheConstants) {
  script::ScriptConstants& constants = script::ScriptConstants::Instance();
  constants.Load();  // this folder has no constants: the defaults hold
  constants.CloseState();
  // The default steps are 4, 8, 12 and 16: below 4 gives image 1, -5 included, and 16 or more
  // gives image 5.
  const std::pair<int32_t, const char*> defaults[] = {
      {-5, "ui_money_001"}, {3, "ui_money_001"},  {4, "ui_money_002"},  {8, "ui_money_003"},
      {12, "ui_money_004"}, {15, "ui_money_004"}, {16, "ui_money_005"}, {900, "ui_money_005"}};
  for (const auto& [amount, image] : defaults) EXPECT_EQ(GetMoneyImageName(amount), image);
  // Slots 0 and 5 have the defaults 2 and 20; -1 and 6 lie outside the slots and read 0.
  EXPECT_EQ(GetFastShopperHeartThreshold(0), 2);
  EXPECT_EQ(GetFastShopperHeartThreshold(5), 20);
  EXPECT_EQ(GetFastShopperHeartThreshold(6), 0);
  EXPECT_EQ(GetFastShopperHeartThreshold(-1), 0);
  EXPECT_EQ(GetPickyCustomerMoney(), 30);
  EXPECT_EQ(GetFind25Money(), 30);

  Write("infos/constants.lua", R"(Constants = {
    { Name = "MONEY_IMAGE_1", Data = 10.9 },
    { Name = "MONEY_IMAGE_4", Data = 20 },
    { Name = "FASTSHOPPER_HEARTS_3", Data = 7.5 },
    { Name = "FIND25_MONEY", Data = 45 },
  })");
  constants.Load();
  constants.CloseState();
  // MONEY_IMAGE_1 = 10.9 is taken as 10, so 9 still gets image 1.
  EXPECT_EQ(GetMoneyImageName(9), "ui_money_001");   // 10.9 counts as 10
  EXPECT_EQ(GetMoneyImageName(10), "ui_money_003");  // 10 is past the default 8
  // MONEY_IMAGE_4 = 20 moves the last step from 16 to 20: 19 gets image 4 and 20 gets image 5.
  EXPECT_EQ(GetMoneyImageName(19), "ui_money_004");
  EXPECT_EQ(GetMoneyImageName(20), "ui_money_005");
  EXPECT_EQ(GetFastShopperHeartThreshold(3), 7);
  EXPECT_EQ(GetFind25Money(), 45);
}

}  // namespace
