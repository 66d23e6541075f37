// A hidden-object minigame opened while another one (its parent) is open: it plays in its own
// room, lists the items of that room which the parent's list names, passes every click to
// the parent, mirrors the parent's found state and shows the parent's list panel.
#pragma once

#include <cstdint>
#include <string>

#include "hom/minigame/hom_minigame_ho.h"

namespace hom {

class HOMMinigameHOSlave : public HOMMinigameHO {
 public:
  explicit HOMMinigameHOSlave(HOMRoom* room);
  ~HOMMinigameHOSlave() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  bool StoreSave(const MinigameInfo* record) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t OnUseItem(const HOMMinigameClick& click, const ItemInfo* held) override;
  int32_t OnHover(const HOMMinigameClick& click, const ItemInfo* held) override;
  void OnResumed(HOMMinigameBase* closed) override;
  HOMMinigameUIBase* GetUI() override;
  bool IsItemUsable(HOMItem* item) override;
  bool CanBeFound(HOMItem* item) override;
  bool NamesWrongItem() override;
  std::string GetFoundTransition() override;
  virtual bool UsesParentBlackList() { return true; }

  HOMMinigameHO* parent = nullptr;
  bool allowGroups = false;
  bool showAllItems = false;
  bool dontCloseEmpty = false;

 private:
  // The parent while it is still among the open minigames; forgotten otherwise.
  HOMMinigameHO* LiveParent();
  static void OnMinigameClosing(void* closing, uint64_t key, uintptr_t user);
  uint64_t ListenerKey() const;
  void Unlisten();
  bool listening_ = false;
};

HOMMinigameBase* CreateHOSlaveMinigame(HOMRoom* room);

}  // namespace hom
