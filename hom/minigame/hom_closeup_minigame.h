// The close-up: a zoomed view of a part of the scene opened like a minigame. Nothing is
// solved in it; the player leaves it by clicking outside its play rectangle, by its exit
// item or by a panel's close button.
#pragma once

#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMMinigameCloseup : public HOMMinigameBase {
 public:
  explicit HOMMinigameCloseup(HOMRoom* room);

  bool CanSkip() override { return false; }
  void LoadData(const MinigameInfo* record) override;
  bool IsWon() override { return false; }
  void SetupItems() override;
  void AutoSolve() override { closeRequested = true; }
  // Refused while the record's DisableClickClose is on, while items fly or while the
  // tutorial blocks navigation.
  void RequestClose() override;
  bool IsRoomExtension() override { return true; }
  bool PassesHintToState() override { return true; }
  bool IsTimed() override { return false; }

  bool disableClickClose = false;
};

}  // namespace hom
