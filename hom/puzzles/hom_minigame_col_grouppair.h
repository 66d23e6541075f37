// Four collection kinds that deal pairs (or odd items) onto a layout: group pairs collected
// group by group with a reward pair last, all pairs then the odd item, the odd one out deal
// after deal, and the only pair among distinct items deal after deal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_collection.h"

namespace hom {

class ItemListEntry;
struct HOMWaypoint;

// Helpers shared by the pair kinds.
class HOMMinigameColPairBase : public HOMMinigameCollection {
 public:
  using HOMMinigameCollection::HOMMinigameCollection;

 protected:
  // Deals the entry as a pair N + "a", N + "b" with one group id; false when either failed.
  bool DealPair(const ItemListEntry* entry, int32_t id, std::vector<HOMWaypoint*>& waypoints);
  bool DealOne(const std::string& image, const std::string& name, int32_t id, int32_t type,
               std::vector<HOMWaypoint*>& waypoints);
  void LogInsufficientSlots() const;
  // Pairs of the row with the holder's round scaling.
  int32_t ScaledPairs() const;
  bool InHolderLastRound() const;
  // Plays the room's hint effect on the items.
  void HintItems(const std::vector<HOMItem*>& items);
};

class HOMMinigameColGroupPair : public HOMMinigameColPairBase {
 public:
  struct Group {
    int32_t name = 0;  // index into groupNames
    std::vector<int32_t> members;
  };

  using HOMMinigameColPairBase::HOMMinigameColPairBase;

  void LoadParams() override;
  void SetupItems() override;
  int32_t Hint(int32_t value) override;
  bool NeedsEndDelay() override { return true; }
  int32_t GetSlotCount() override;
  void SetupRound(bool redeal) override;
  bool IsMatch(CollectionSlot* a, CollectionSlot* b) override;
  void OnListEntry(const ItemListEntry* entry) override;
  void RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) override;

  // Whether the slot belongs to the stage now collected.
  bool IsCurrentStage(const CollectionSlot* slot) const;
  int32_t NextGroup(int32_t current);
  // Adds the id to the group of the name (registration only for id < 0).
  void AddToGroup(const std::string& name, int32_t id);
  int32_t FindGroupName(const std::string& name) const;

  bool randomGroupOrder = false;
  std::vector<std::string> groupNames;
  std::vector<Group> groups;
  int32_t currentGroup = -1;
};

class HOMMinigameColAllPair : public HOMMinigameColPairBase {
 public:
  using HOMMinigameColPairBase::HOMMinigameColPairBase;

  void LoadParams() override;
  void End() override;
  void Update(float dt) override;
  void AutoSolve() override;
  int32_t Hint(int32_t value) override;
  int32_t GetSlotCount() override;
  void SetupRound(bool redeal) override;
  bool IsMatch(CollectionSlot* a, CollectionSlot* b) override;
  bool CanSolve() override;

  CollectionSlot* oddSlot = nullptr;
  bool glowOddItem = false;
  bool noOddItem = false;
  bool oddGlowing = false;
};

// Odd one out; the only-pair kind derives it and deals differently.
class HOMMinigameColOddOne : public HOMMinigameColPairBase {
 public:
  using HOMMinigameColPairBase::HOMMinigameColPairBase;

  bool NextRound(int32_t) override { return false; }
  bool IsRoundInRange(int32_t from, int32_t to) override;
  int32_t Hint(int32_t value) override;
  bool CanPick() override { return false; }
  bool RedealsAfterMatch() override { return true; }
  int32_t GetSlotCount() override;
  void SetupRound(bool redeal) override;
  bool IsMatch(CollectionSlot* a, CollectionSlot* b) override;
  void RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) override;

  // Takes away n random decoys; answers the items it took.
  std::vector<HOMItem*> RemoveDecoys(int32_t n);
  // The profile's difficulty factor; negative without the save-game store.
  static float HintFactor();

  int32_t hintRemoved = 0;

 protected:
  // What both dealing kinds start a round with: the slot count, the waypoints, the entries
  // to draw from and the special item (the odd one, or the only pair).
  struct Deal {
    int32_t count = 0;
    std::vector<HOMWaypoint*> waypoints;
    std::vector<const ItemListEntry*> pool;
    std::vector<const ItemListEntry*> statics;
    std::string special;
    const ItemListEntry* Draw();
  };
  // Clears the last deal; false when there is no layout to deal on.
  bool StartDeal(bool redeal, Deal* deal);
};

class HOMMinigameColOnlyPair : public HOMMinigameColOddOne {
 public:
  using HOMMinigameColOddOne::HOMMinigameColOddOne;

  int32_t Hint(int32_t value) override;
  bool CanPick() override { return true; }
  void SetupRound(bool redeal) override;
  bool IsMatch(CollectionSlot* a, CollectionSlot* b) override;
};

HOMMinigameBase* CreateColGroupPairMinigame(HOMRoom* room);
HOMMinigameBase* CreateColAllPairMinigame(HOMRoom* room);
HOMMinigameBase* CreateColOddOneMinigame(HOMRoom* room);
HOMMinigameBase* CreateColOnlyPairMinigame(HOMRoom* room);

}  // namespace hom
