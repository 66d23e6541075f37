// The card-memory game: pairs of cards dealt face down on a layout's waypoints; two cards are
// turned over at a time; a pair leaves play, two different cards turn back after a while.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

struct MemoryPair {
  int32_t number = 0;
  std::string front;
  std::string back;
  CollectionSlot* first = nullptr;
};

struct MemoryPendingDelete {
  CollectionSlot* first = nullptr;
  CollectionSlot* second = nullptr;
  math::Counter timer;
};

class HOMMinigameColMemory : public HOMMinigameCollection {
 public:
  explicit HOMMinigameColMemory(HOMRoom* room) : HOMMinigameCollection(room) {}
  ~HOMMinigameColMemory() override;

  void LoadParams() override;
  void End() override;
  void Update(float dt) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t value) override;

  bool MovesMatchedToFound() override { return enableAnimation; }
  bool DeletesMatchedItems() override { return enableAnimation; }
  bool HoldsCursorBusy() override { return false; }
  int32_t GetSlotCount() override;
  void SetupRound(bool redeal) override;
  bool IsMatch(CollectionSlot* a, CollectionSlot* b) override;
  bool IsComplete() override;
  bool PlaceItems(const std::string& itemName, const std::string& newName, int32_t value,
                  int32_t count, std::vector<HOMWaypoint*>& waypoints, int32_t type) override;
  void RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) override;

  virtual bool UsesMatchTime() { return useMatchTime; }
  virtual void ResolveOpenCards();

  void FlipCard(CollectionSlot* slot);
  void CloseOpenCards();
  bool IsOpenCard(const CollectionSlot* slot, size_t* index) const;
  bool IsPendingDelete(const HOMMinigameClick& click) const;
  MemoryPair* FindPair(int32_t number) const;
  bool MatchTimerRuns() const { return matchTimer.remaining >= 0.0f; }
  // The names the card shows face up and face down.
  std::string FaceImage(const CollectionSlot* slot) const;
  std::string BackImage(const CollectionSlot* slot) const;

  std::map<int32_t, std::unique_ptr<MemoryPair>> pairMap;
  std::vector<std::pair<MemoryPair*, CollectionSlot*>> openCards;
  std::vector<MemoryPendingDelete*> pendingDeletes;  // owned
  bool nonMatchingPair = false;
  bool matchingBacks = false;
  bool useMatchTime = false;
  bool deletePairs = false;
  float deleteDelay = 1.0f;
  math::Counter closeTimer{1.0f, 1.0f};
  math::Counter matchTimer{1.0f, -1.0f};

 private:
  void ShowCardImage(CollectionSlot* slot, const std::string& image, bool back);
  // Turns a card the player clicked face up.
  void TurnUp(CollectionSlot* slot);
  void ClearPendingDeletes();
  void AddPendingDelete(CollectionSlot* first, CollectionSlot* second);
  bool DealPair(const ItemListEntry* entry, int32_t number, std::vector<HOMWaypoint*>& waypoints);
};

}  // namespace hom
