// The difficulty table (infos/difficulty.lua): for each difficulty level of the game, which
// share of a hidden-object list should be easy, medium and hard items, and the weighted random
// pick that chooses the items. Also the random source of the minigames' picks: numbers
// 0..32767 that the game may replace with its own seedable generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/seam.h"
#include "script/state_holder.h"

namespace hom {

class HOMItem;

// The game registers its seedable generator; with none registered the standard library's
// rand serves (after the seam's ERROR line).
class MinigameRandom {
  VANTOR_SEAM(MinigameRandom)

 public:
  virtual ~MinigameRandom() = default;
  // A number from 0 up; the low 15 bits are used.
  virtual int32_t Next() = 0;
};
// A number 0..32767 from the registered source.
int32_t MinigameRand();

class DifficultyData : public script::StateHolder {
 public:
  static constexpr const char* kFile = "infos/difficulty.lua";
  static constexpr int32_t kLevels = 4;
  static constexpr int32_t kClasses = 3;

  // Read once, at the first use.
  static DifficultyData& Instance();
  DifficultyData();

  using Filter = bool (*)(HOMItem* item, uintptr_t user);
  // Appends up to wanted items of the candidates to out (one more when the quotas round up),
  // chosen by the level's weights; answers how many it appended. Without a filter only items
  // whose record is visible are candidates.
  int32_t PickItems(std::vector<HOMItem*>& out, const std::vector<HOMItem*>& items,
                    int32_t wanted, int32_t level, Filter filter, uintptr_t user);
  // The pick over (index, class) candidates: the picked indices, in pick order.
  std::vector<int32_t> Pick(const std::vector<std::pair<int32_t, int32_t>>& candidates,
                            int32_t wanted, int32_t level);

  static std::string LevelName(int32_t level);
  static std::string ClassName(int32_t itemClass);
  static int32_t LevelIndex(const std::string& name);

  // Reads the weights from a state that ran the file (the global Difficulty), then normalises.
  void LoadFromState(LuaPlus::LuaState* state);
  // Scales each level's weights to a sum of 1; a level summing below 1e-6 gets a third each.
  void Normalise();
  // Every level back to one third per class.
  void SetEven();
  void Reload();

  float weights[kLevels][kClasses] = {};
};

}  // namespace hom
