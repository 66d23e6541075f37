// The family base of minigames whose whole play area is one self-drawn game object held by
// one room item (the table item), rather than a set of room items. The derived kind supplies
// the game object, the new-game set-up, the game-over test and what a click on the table
// does; the base routes the life cycle, clicks and the win sequence to them. The well
// minigames stand on a parallel base that shares the bodies below (HOMTableTopRules).
#pragma once

#include <cstdint>

#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"

class TableBase;
class TableTile;

namespace background {
class BGScene;
}

namespace hom {

class HOMMinigameTabletop;

class HOMTabletopItem : public HOMItem {
 public:
  HOMTabletopItem(HOMRoom* room, HOMMinigameTabletop* ownerMinigame, TableBase* game);
  ~HOMTabletopItem() override;

  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;

  HOMMinigameTabletop* owner;
  TableBase* gameObject;  // owned
  TableTile* hoveredTile = nullptr;
  background::BGScene* backdrop = nullptr;  // owned
};

// The bodies the table-top and well families share.
namespace tabletop_rules {
// Appends the item to the room (switched on, visible, unrecorded), sorts the room.
void AddTableItem(HOMMinigameBase& minigame, HOMItem* item, const std::string& name);
// Creates or resets the end delay without starting it, then restores a save; answers
// whether the game starts fresh (no record restored).
bool PrepareStart(HOMMinigameBase& minigame);
// Starts the win sequence and asks the room for the click-to-continue message.
void StartWin(HOMMinigameBase& minigame);
void AutoSolve(HOMMinigameBase& minigame);
// The click checks before the table is asked: an answer, or -1 to go on.
int32_t ClickGuard(HOMMinigameBase& minigame, HOMItem* clicked, HOMItem* table);
void EmptyClick(HOMMinigameBase& minigame);
void OutsideClick(HOMMinigameBase& minigame);
// Removes the item from the room's list, deleting it.
void RemoveTableItem(HOMMinigameBase& minigame, HOMItem* item);
}  // namespace tabletop_rules

class HOMMinigameTabletop : public HOMMinigameBase {
 public:
  explicit HOMMinigameTabletop(HOMRoom* room);
  ~HOMMinigameTabletop() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  bool IsWon() override;
  void SetupItems() override {}
  void AutoSolve() override { tabletop_rules::AutoSolve(*this); }
  int32_t OnClick(const HOMMinigameClick& click) override;
  // A press on no item inside the play area.
  void OnClickRefused() override { tabletop_rules::EmptyClick(*this); }
  // A press outside the play rectangle.
  void RequestClose() override { tabletop_rules::OutsideClick(*this); }

  virtual TableBase* CreateGameObject() = 0;
  virtual void NewGame() = 0;
  virtual void OnFreshBegin() = 0;
  virtual bool IsGameOver() = 0;
  virtual bool OnTablePick() = 0;

  TableBase* GetGameObject() const;
  TableTile* GetHoveredTile() const;
  TableTile* GetHintTile() const;
  void SetTableLayer(int32_t value);

  HOMTabletopItem* tableItem = nullptr;
};

}  // namespace hom
