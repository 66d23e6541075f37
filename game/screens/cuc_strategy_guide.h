// The game's strategy guide: the framework's guide as one function-static object, set up and
// shut down by the game's options object and ticked by the application's frame. While a
// minigame is open the guide's current place is that minigame, not the room under it.
#pragma once

#include <string>

#include "hom/story/hom_guide.h"

class CucStrategyGuide : public hom::HOMStrategyGuide {
 public:
  // Built on first use, destroyed at exit.
  static CucStrategyGuide& Instance();

  CucStrategyGuide() = default;
  ~CucStrategyGuide() override;

  // The top open minigame's data name (with outermost, the first one opened); the room's
  // answer when no minigame with a data record is open.
  std::string GetCurrentLocation(bool outermost) override;
};
