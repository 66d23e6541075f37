// A hidden-object minigame that shows and accepts only a few of its entries at a time: the
// whole list waits in a pool, a running subset is drawn from it at random, and found entries
// make room for more. Abstract: subclasses give the subset size and the refill rule.
#pragma once

#include <cstdint>
#include <vector>

#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

class HOMMinigameHOSubset : public HOMMinigameHO {
 public:
  // Exactly one of the two is set.
  struct Member {
    ItemEntry* itemEntry = nullptr;
    GroupEntry* groupEntry = nullptr;
  };

  using HOMMinigameHO::HOMMinigameHO;
  ~HOMMinigameHOSubset() override;

  void Begin() override;
  void End() override;
  void AutoSolve() override;
  bool IsItemListed(HOMItem* item, bool skipFound) override;
  bool IsItemInListedGroup(HOMItem* item, bool skipComplete) override;
  void SetUp() override;
  void FoundItem(HOMItem* item, const GroupInfo* group) override;
  bool CanBeFound(HOMItem* item) override;
  bool ShowsEntry(const ItemEntry* item, const GroupEntry* group) override;

  virtual void BuildMembers();
  // Count below 1: as many as there is room for.
  virtual void DrawMembers(int32_t count);
  virtual void AddMember(Member* member);
  virtual int32_t SubsetSize() = 0;
  virtual bool RefillOnFound() = 0;

  // The position in the subset of the first member that matches the item, or -1.
  int32_t FindRunning(const HOMItem* item) const;
  void ClearMembers();

  std::vector<Member*> pool;    // owned
  std::vector<Member*> subset;  // owned
};

}  // namespace hom
