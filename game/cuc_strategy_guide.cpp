/*
 * Gives one function-local CucStrategyGuide, built on the first call.
 */
#include "game/cuc_strategy_guide.h"

CucStrategyGuide& CucStrategyGuide::Instance() {
  static CucStrategyGuide guide;
  return guide;
}

CucStrategyGuide::~CucStrategyGuide() = default;
