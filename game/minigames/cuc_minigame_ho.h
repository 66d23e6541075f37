// The game's hidden-object searches: "find25"/"ho_normal" (each find pays FIND25_MONEY, the
// panel "ui_find25", hints fall back to an item opening a sub-game that still hides a wanted
// item), "ho_ftd" (the same without the find-25 panel and pay) and "ho_slave" (the close-up
// search under a master, driving tutorial steps 9 to 11).
#pragma once

#include <cstdint>
#include <string>

#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_slave.h"

namespace hom {
class HOMGameItem;
class ItemInfo;
}  // namespace hom

class CucMinigameHO : public hom::HOMMinigameHO {
 public:
  explicit CucMinigameHO(hom::HOMRoom* room);
  ~CucMinigameHO() override;

  std::string GetForcedUIType() override;
  // Falls back to a room item that opens a sub-game still hiding a wanted item.
  int32_t HintItem(hom::HOMItem** out) override;
  void FoundItem(hom::HOMItem* item, const hom::GroupInfo* group) override;
  virtual bool IsFind25() { return true; }

  // Called after the framework's found handling of an item.
  void OnItemFound(hom::HOMItem* item);
  // Whether the open search still wants the candidate record (context: the minigame).
  static bool IsWantedItem(const hom::ItemInfo* candidate, void* minigame);
};

class CucMinigameHOFTD : public CucMinigameHO {
 public:
  using CucMinigameHO::CucMinigameHO;
  bool IsFind25() override { return false; }
};

class CucMinigameHOSlave : public hom::HOMMinigameHOSlave {
 public:
  static constexpr float kStep9Idle = 5.0f;
  static constexpr float kStep11Idle = 10.0f;

  explicit CucMinigameHOSlave(hom::HOMRoom* room);
  ~CucMinigameHOSlave() override;

  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool RestoreSave(const hom::MinigameInfo* record) override;
  bool StoreSave(const hom::MinigameInfo* record) override;
  int32_t OnClick(const hom::HOMMinigameClick& click) override;
  // Handed on to a fast-shopper master.
  void OnHeldItemUnused() override;
  bool UsesParentBlackList() override { return false; }

  float GetIdleTime() const { return idle_; }

 private:
  float idle_ = 0.0f;
};

// Registers "find25", "ho_normal", "ho_slave", "ho_ftd" and the panel "ui_find25".
void RegisterCucMinigameHO();
