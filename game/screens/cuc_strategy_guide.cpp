/*
 * Answers the guide's location from the open-minigame stack: the top minigame, or the first one
 * opened when outermost is set, names the place, and with no minigame open the framework guide
 * answers.
 */
#include "game/screens/cuc_strategy_guide.h"

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"

CucStrategyGuide& CucStrategyGuide::Instance() {
  static CucStrategyGuide guide;
  return guide;
}

CucStrategyGuide::~CucStrategyGuide() = default;

std::string CucStrategyGuide::GetCurrentLocation(bool outermost) {
  const hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  hom::HOMMinigameBase* minigame = open.Top();
  if (!minigame) return hom::HOMStrategyGuide::GetCurrentLocation(outermost);
  if (outermost) {
    while (hom::HOMMinigameBase* before = open.Previous(minigame)) minigame = before;
  }
  // A minigame without a data record falls back to the room's answer.
  if (minigame->data) return minigame->data->Name;
  return hom::HOMStrategyGuide::GetCurrentLocation(outermost);
}
