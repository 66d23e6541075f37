// A wall clock the test sets: the game states read their time in game from it.
#pragma once

#include <ctime>

#include "game/screens/cuc_game_state.h"

namespace test_doubles {

class FakeClock : public CucClock {
 public:
  std::time_t Now() const override { return now; }

  std::time_t now = 1000000;
};

}  // namespace test_doubles
