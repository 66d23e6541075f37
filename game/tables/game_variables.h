// The game's per-profile integers (the current profile's value table in the save store) and
// its tuning numbers read by name from the script constants.
#pragma once

#include <cstdint>
#include <string>

// Game variable numbers the game layer uses.
enum CucGameVariable : int {
  kVarPlayMode = 1,       // 0 not chosen, 1 timed, 2 untimed
  kVarTutorials = 2,      // 0 not asked, 1 on, 2 off
  kVarTotalSeconds = 3,   // seconds spent in the game's states
  kVarSkipWaitExtra = 4,  // added to the 30 seconds of a minigame panel's skip wait
  kVarMoney = 5,          // 0..kMaxMoney
  kVarUnbankedMoney = 6,  // earned in the running game, not yet banked
  kVarPlayClock = 7,      // play clock of the running game, whole seconds
  kVarFinalGameDone = 8,  // 1 once the last game of the story is done
  kVarPickyCustomer = 9,  // picture number of an unfinished picky-customer game
  kVarMapVisitPending = 10,
  kVarSummaryFirst = 500,  // 500..504: the running game's summary counters
  kVarTutorialCursor = 999,
  kVarTutorialStepFirst = 1000,  // 1000..1013: tutorial steps
};

constexpr int32_t kMaxMoney = 999999;
constexpr int kGameVariableCount = 3000;

// 0 without a save store, without a current profile or outside 0..2999.
int32_t GetGameVariable(int number);
// Nothing without a current profile or outside 0..2999.
void SetGameVariable(int number, int32_t value);
// Money becomes variable 5 plus the amount, kept within 0..kMaxMoney.
void AddMoney(int32_t amount);
// Adds to the time played (variable 3), held at INT32_MAX; nothing for 0 or less (a clock
// set back).
void AddTimePlayed(int64_t seconds);

// The tunables, defaults in the code; whole numbers are truncated toward zero.
int32_t GetFastShopperHeartThreshold(int n);
std::string GetMoneyImageName(int32_t amount);
int32_t GetPickyCustomerMoney();
int32_t GetFind25Money();
