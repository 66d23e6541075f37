/*
 * Reads and writes the current profile's numbered integers through the save store's singleton, and
 * turns named script constants into whole-number tunables that have defaults in the code. Every
 * get and set first checks that there is a store, a current profile and a number in
 * 0..kGameVariableCount-1, so callers need not check. The money and time helpers read through the
 * same getter, widen the value, clamp it and write it back through the setter.
 */
#include "game/tables/game_variables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/game_rms.h"
#include "script/script_constants.h"

namespace {

bool GameVariableInRange(int number) {
  return number >= 0 && number < kGameVariableCount;
}

// The float from the script constants is cast, so a tuned 12.9 becomes 12 and -0.5 becomes 0.
int32_t WholeTunable(const char* name, float def) {
  return static_cast<int32_t>(script::ScriptConstants::Lookup(name, def));
}

}  // namespace

int32_t GetGameVariable(int number) {
  GameRMS* rms = GameRMS::Instance();
  if (!rms || !rms->GetCurrentProfile() || !GameVariableInRange(number)) return 0;
  return rms->GetProfileValue(number);
}

void SetGameVariable(int number, int32_t value) {
  GameRMS* rms = GameRMS::Instance();
  if (!rms || !rms->GetCurrentProfile() || !GameVariableInRange(number)) return;
  rms->SetProfileValue(number, value);
}

void AddMoney(int32_t amount) {
  // Summed wide so that a large amount cannot wrap before the clamp.
  const int64_t sum = static_cast<int64_t>(GetGameVariable(kVarMoney)) + amount;
  // Example: 999000 plus 5000 gives 1004000 in 64 bits, which is clamped to 999999; 1000 plus
  // -2000 gives 0 rather than a negative amount.
  SetGameVariable(kVarMoney, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxMoney)));
}

void AddTimePlayed(int64_t seconds) {
  if (seconds <= 0) return;
  // The stored value is widened before the add and held at INT32_MAX, so long play cannot wrap the
  // stored total to a negative number.
  const int64_t total = static_cast<int64_t>(GetGameVariable(kVarTotalSeconds)) + seconds;
  SetGameVariable(kVarTotalSeconds, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

int32_t GetFastShopperHeartThreshold(int n) {
  static constexpr float kDefaults[6] = {2.0f, 4.0f, 8.0f, 12.0f, 16.0f, 20.0f};
  // Only six thresholds have defaults; any other n answers 0 without looking up a name.
  if (n < 0 || n > 5) return 0;
  char name[32];
  std::snprintf(name, sizeof(name), "FASTSHOPPER_HEARTS_%d", n);
  return WholeTunable(name, kDefaults[n]);
}

std::string GetMoneyImageName(int32_t amount) {
  const int32_t t1 = WholeTunable("MONEY_IMAGE_1", 4.0f);
  const int32_t t2 = WholeTunable("MONEY_IMAGE_2", 8.0f);
  const int32_t t3 = WholeTunable("MONEY_IMAGE_3", 12.0f);
  const int32_t t4 = WholeTunable("MONEY_IMAGE_4", 16.0f);
  // The thresholds are tested in order. With the defaults, 3 gives 001, 4 gives 002, 12 and 15
  // give 004 (not below 12 and not at least 16), and 16 or more gives 005. If tuned values are out
  // of order, the earlier tests win.
  if (amount < t1) return "ui_money_001";
  if (amount < t2) return "ui_money_002";
  if (amount < t3) return "ui_money_003";
  if (amount >= t4) return "ui_money_005";
  return "ui_money_004";
}

int32_t GetPickyCustomerMoney() {
  return WholeTunable("PICKYCUSTOMER_MONEY", 30.0f);
}

int32_t GetFind25Money() {
  return WholeTunable("FIND25_MONEY", 30.0f);
}
