// The two kinds of queued minigame task: a move of several items in straight lines at once,
// and clicks on a list of items made through the minigame's own click operation.
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMItem;

// One item's move; owned by the move task once handed to it.
struct MoveRecord {
  HOMItem* item = nullptr;
  Vec2 start{0.0f, 0.0f};   // absolute
  Vec2 target{0.0f, 0.0f};  // absolute
  math::Counter timer;
};

class HOMMinigameMoveTask : public HOMMinigameTask {
 public:
  // Takes the records over; the caller's list is emptied, the records are kept.
  static HOMMinigameMoveTask* Create(HOMMinigameBase* minigame, std::vector<MoveRecord*>& records);

  explicit HOMMinigameMoveTask(HOMMinigameBase* owner) : HOMMinigameTask(owner) {}
  ~HOMMinigameMoveTask() override;

  // The move lasts the squared distance in seconds, at most 3.
  void AddRecord(MoveRecord* record);
  void Update(float dt) override;
  bool IsBusy() override { return true; }
  bool IsItemBusy(HOMItem* item) override;

  std::vector<MoveRecord*> records;  // owned
};

class HOMMinigameAutoClick : public HOMMinigameTask {
 public:
  static constexpr float kDefaultInterval = 0.25f;

  // An interval of 0 or less keeps the default wait.
  static HOMMinigameAutoClick* Create(HOMMinigameBase* minigame,
                                      const std::vector<HOMItem*>& items, float interval);

  explicit HOMMinigameAutoClick(HOMMinigameBase* owner) : HOMMinigameTask(owner) {}

  void Update(float dt) override;
  // Busy between clicks, so the player's clicks are refused; not during its own click.
  bool IsBusy() override { return !clicking; }
  bool IsItemBusy(HOMItem*) override { return false; }

  std::vector<HOMItem*> items;
  math::Counter timer{kDefaultInterval, kDefaultInterval};
  int32_t retries = 0;
  int32_t maxRetries = 3;
  bool clicking = false;
};

}  // namespace hom
