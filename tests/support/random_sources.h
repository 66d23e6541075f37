// The random seams served by a plain function, as tests pick their numbers: Use... registers
// one shared source calling the function (null unregisters the source).
#pragma once

#include <cstdint>

#include "cutscene/character.h"
#include "hom/minigame/hom_difficulty.h"

namespace testing_support {

using RandomFunction = int32_t (*)();

template <typename Seam>
class FunctionRandom : public Seam {
 public:
  int32_t Next() override { return function ? function() : 0; }
  RandomFunction function = nullptr;
};

template <typename Seam>
void UseRandomFunction(RandomFunction function) {
  static FunctionRandom<Seam> source;
  source.function = function;
  Seam::Register(function ? &source : nullptr);
}

inline void UseMinigameRandom(RandomFunction function) {
  UseRandomFunction<hom::MinigameRandom>(function);
}
inline void UseCharacterRandom(RandomFunction function) {
  UseRandomFunction<cutscene::CharacterRandom>(function);
}

}  // namespace testing_support
