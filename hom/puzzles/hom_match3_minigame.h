// Minigames played on a well: the whole play area is one room item, the well item, which
// holds the well, ticks and draws it inside the room and is hit only over a block. The
// match-3 minigame ties the win test and clicks to the match-3 board; the game derives its
// own from it, supplying the board, the new-game set-up and the hint.
#pragma once

#include <cstdint>

#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"

namespace background {
class BGScene;
}

namespace well {
class BaseBlock;
class BaseWell;
}  // namespace well

namespace hom {

class HOMMinigameWell;

class HOMWellItem : public HOMItem {
 public:
  HOMWellItem(HOMRoom* room, HOMMinigameWell* ownerMinigame, well::BaseWell* wellObject);
  ~HOMWellItem() override;

  // Ticks the well unless the minigame did so since the last room update.
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  // The well's update and the block under the mouse.
  void TickWell(float dt);
  // Only over a block; the point is not used (the block under the mouse is).
  bool HitTest(const Vec2& point) override;

  HOMMinigameWell* owner;
  well::BaseWell* well;  // owned
  well::BaseBlock* hoveredBlock = nullptr;
  background::BGScene* backdrop = nullptr;  // owned
  // A minigame's own room is ticked with no time while the minigame plays, so the minigame
  // ticks the well; these keep the well from being ticked twice in one frame.
  bool tickedByRoom = false;
  bool tickedByMinigame = false;
};

class HOMMinigameWell : public HOMMinigameBase {
 public:
  explicit HOMMinigameWell(HOMRoom* room);
  ~HOMMinigameWell() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override {}
  void AutoSolve() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  void OnClickRefused() override;
  void RequestClose() override;
  void IgnoreHeldPress() override;

  virtual well::BaseWell* CreateGameObject() = 0;
  virtual void NewGame() = 0;
  virtual void OnFreshBegin() = 0;
  virtual bool IsGameOver() = 0;
  virtual bool OnTablePick() = 0;

  well::BaseWell* GetGameObject() const { return wellItem ? wellItem->well : nullptr; }
  int32_t GetTableLayer() const { return wellItem ? wellItem->GetLayer() : -1; }

  HOMWellItem* wellItem = nullptr;
};

class HOMMatch3Well;

class HOMMinigameMatch3 : public HOMMinigameWell {
 public:
  using HOMMinigameWell::HOMMinigameWell;

  bool IsGameOver() override;
  bool OnTablePick() override;

  HOMMatch3Well* GetBoard() const;
};

}  // namespace hom
