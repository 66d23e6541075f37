// The game's jigsaw family: the framework's jigsaw and combination lock with the subgame
// item (the room item named by the row's AppData, hidden while the game runs), the two
// "multi" kinds that chain games of their own type in one opening and cannot be left, and
// the piece animation that flies the pieces in from outside when a jigsaw starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "game/minigames/cuc_subgame_item.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_jigsaw.h"
#include "hom/puzzles/hom_minigame_combi.h"

namespace hom {

// The game's jigsaw ("jigsaw" in place of the framework's).
class CucMinigameJigsaw : public HOMMinigameJigsaw {
 public:
  explicit CucMinigameJigsaw(HOMRoom* room) : HOMMinigameJigsaw(room) {}
  ~CucMinigameJigsaw() override;

  void Begin() override;
  void OnComplete() override;

  HOMItem* GetSubgameItem() const { return subgame_.item; }

 protected:
  std::vector<HOMItem*> PieceItems() const;

  CucSubgameItem subgame_;
};

// Jigsaws chained in one opening; the player cannot leave.
class CucMinigameMultijigsaw : public CucMinigameJigsaw {
 public:
  explicit CucMinigameMultijigsaw(HOMRoom* room) : CucMinigameJigsaw(room) {}
  ~CucMinigameMultijigsaw() override;

  void RequestClose() override {}
  bool ContinueWith(const std::string& name, const std::string& anims) override;
};

// Combination locks chained in one opening; the player cannot leave, and a completion
// leaves the subgame item hidden.
class CucMinigameMultisquare : public HOMMinigameCombi {
 public:
  explicit CucMinigameMultisquare(HOMRoom* room) : HOMMinigameCombi(room) {}
  ~CucMinigameMultisquare() override;

  void Begin() override;
  void RequestClose() override {}
  void OnComplete() override;
  bool ContinueWith(const std::string& name, const std::string& anims) override;

  HOMItem* GetSubgameItem() const { return subgame_.item; }

 private:
  CucSubgameItem subgame_;
};

// The jigsaw's piece animation ("jigsaw"): pieces announced to it are hidden; on the first
// update they appear one screen unit away from their places, along the line from the
// group's centre, and fly home in half a second.
class CucItemAnimJigsaw : public HOMMinigameItemAnim {
 public:
  static constexpr float kFlightSeconds = 0.5f;

  struct Entry {
    HOMItem* item = nullptr;  // the room's
    Vec2 from{0.0f, 0.0f};    // A
    Vec2 to{0.0f, 0.0f};      // B
    math::Counter counter{0.0f, 0.0f};
  };

  explicit CucItemAnimJigsaw(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}
  ~CucItemAnimJigsaw() override;

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return !entries.empty(); }
  void Update(float dt) override;
  // The framework announces every piece when a jigsaw begins.
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  void ReleaseItem(HOMItem* item, int32_t) override { RemoveItem(item); }

  void AddItem(HOMItem* item);
  void RemoveItem(HOMItem* item);

  // Where a piece comes from: one unit from its place, away from the centre; a piece
  // exactly at the centre comes from straight above.
  static Vec2 FlightDirection(const Vec2& position, const Vec2& centre);

  std::vector<std::unique_ptr<Entry>> entries;
  bool running = false;
  bool started = false;
};

// Registers "multisquare", "multijigsaw", "jigsaw" (replacing the framework's) and the item
// animation "jigsaw".
void RegisterCucJigsawKinds();

}  // namespace hom
