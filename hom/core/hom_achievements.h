// The framework's achievement manager: the engine's, with nothing changed. Games derive theirs
// from it so that framework code can name one class for every game.
#pragma once

#include "gameflow/achievements.h"

namespace hom {

class HOMAchievements : public Achievements {
 public:
  HOMAchievements() = default;
  ~HOMAchievements() override;
};

}  // namespace hom
