// The game's picture swap: the framework's, plus the subgame item, the room item named by
// the minigame row's AppData that stands for the puzzle in the room. It is hidden while the
// game runs and revealed with "subgame_fx" when the game is completed.
#pragma once

#include "game/minigames/cuc_subgame_item.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"

namespace hom {

class CucMinigamePicswap : public HOMMinigamePictureSwap {
 public:
  explicit CucMinigamePicswap(HOMRoom* room) : HOMMinigamePictureSwap(room) {}
  ~CucMinigamePicswap() override;

  void Begin() override;
  void OnComplete() override;

  // Registers the kind under "pictureswap" in place of the framework's.
  static void Register();

  HOMItem* GetSubgameItem() const { return subgame_.item; }

 private:
  CucSubgameItem subgame_;
};

}  // namespace hom
