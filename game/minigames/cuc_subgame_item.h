// The subgame item: the room item named by a minigame row's AppData that stands for the
// puzzle in the room. It is hidden while the minigame runs and revealed with "subgame_fx"
// when the minigame is completed. The game's picture swap and jigsaw family share it.
#pragma once

#include <string>
#include <vector>

namespace hom {
class HOMItem;
class HOMMinigameBase;
}  // namespace hom

class CucSubgameItem {
 public:
  static constexpr int kEffectLayer = 99;

  // Run before the framework's begin: looks the item up again and hides it; an item that is
  // not shown leaves none.
  void Begin(hom::HOMMinigameBase& minigame);
  // Run before the framework's completion. pieces: the items of the minigame's per-item
  // records in record order (null entries are left out of the effect's name). With reveal
  // the item comes back and plays "subgame_fx" as well.
  void Complete(hom::HOMMinigameBase& minigame, const std::vector<hom::HOMItem*>& pieces,
                bool reveal);

  // "subgame_fx[" + the piece names joined by "," + "]".
  static std::string EffectName(const std::vector<hom::HOMItem*>& pieces);

  hom::HOMItem* item = nullptr;  // the room's
};
