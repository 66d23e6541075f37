// The game's strategy guide: the framework's guide as one function-static object, set up and
// shut down by the game's options object and ticked by the application's frame.
#pragma once

#include "hom/story/hom_guide.h"

class CucStrategyGuide : public hom::HOMStrategyGuide {
 public:
  // Built on first use, destroyed at exit.
  static CucStrategyGuide& Instance();

  CucStrategyGuide() = default;
  ~CucStrategyGuide() override;
};
