// A hidden-object minigame in which items come in pairs: the player clicks one item of a pair
// (it glows) and then its partner, and the two are found together. Two item-list lines with
// the same CustomData form a pair.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

class HOMMinigameHOPair : public HOMMinigameHO {
 public:
  struct Pair {
    std::string name;
    HOMItem* first = nullptr;
    HOMItem* second = nullptr;
  };

  using HOMMinigameHO::HOMMinigameHO;
  ~HOMMinigameHOPair() override;

  void LoadParams() override;
  void AutoSolve() override;
  bool RestoreSave(const MinigameInfo* record) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t HintItem(HOMItem** out) override;
  void OnClickRefused() override;
  void SetUp() override;
  bool HidesAllUnused() override { return true; }

  void ClearPairs();

  std::vector<Pair*> pairs;  // owned
  Pair* selection = nullptr;
  bool toggleSelection = false;
  bool resetOnWrong = false;

 private:
  void CompletePair(Pair* pair);
  void ClearSelection();
  ItemEntry* OpenEntryOf(const HOMItem* item);
};

HOMMinigameBase* CreateHOPairMinigame(HOMRoom* room);

}  // namespace hom
