// The game's tabbed jigsaw ("tabbed_jigsaw"): the pieces wait on a limited number of slots
// (the layout's waypoints); only as many pieces as there are slots are out at once, the rest
// wait hidden in a reserve, and each placed piece frees its slot for a random reserve piece.
// Tabs are exclusive and slide open by a height the data can set per tab. Its item animation
// spins pieces in and out, glides them, and leaves fading ghosts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_jigsaw_tabbed.h"
#include "ui/ui_sprite.h"

namespace hom {

struct HOMWaypoint;

class CucMinigameTabbedJigsaw : public HOMMinigameTabbedJigsaw {
 public:
  static constexpr float kTabSlideSeconds = 0.5f;

  struct Slot {
    HOMWaypoint* waypoint = nullptr;     // the layout's
    JigsawItemRecord* record = nullptr;  // the piece on it, or none
  };

  explicit CucMinigameTabbedJigsaw(HOMRoom* room) : HOMMinigameTabbedJigsaw(room) {}
  ~CucMinigameTabbedJigsaw() override;

  void AutoSolve() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  void ShufflePieces() override { DealPieces(); }
  void RefreshPieces(bool announce) override;
  bool CanFinish() override { return reserve.empty(); }
  void ToggleTab(JigsawTabTrigger* trigger) override { OnTabActivated(trigger); }
  void ArrangeTabs() override { LayoutTabs(); }

  void DealPieces();
  void OnTabActivated(JigsawTabTrigger* trigger);
  void LayoutTabs();
  void PlaceInSlot(Slot& slot, JigsawItemRecord* record, bool randomRotation);
  // The slot whose piece is the item, or none.
  Slot* FindSlot(const HOMItem* item);

  std::vector<std::unique_ptr<JigsawItemRecord>> reserve;
  std::vector<Slot> slots;

 private:
  // Moves a reserve record back to the pieces in play; answers it.
  JigsawItemRecord* TakeFromReserve(size_t index);
};

class CucItemAnimTabbedJigsaw : public HOMMinigameItemAnim {
 public:
  static constexpr float kSpinSeconds = 0.5f;
  static constexpr float kGlideSeconds = 0.15f;
  static constexpr float kGhostSeconds = 1.0f;

  struct Entry {
    HOMItem* item = nullptr;  // the room's
    math::Counter counter{0.0f, 0.0f};
    Vec2 start{0.0f, 0.0f};
    Vec2 end{0.0f, 0.0f};
    float scaleFrom = 1.0f;
    float scaleTo = 1.0f;
    bool move = false;
    bool spin = false;
  };
  struct Ghost {
    ui::UISprite picture;
    math::Counter counter{0.0f, 0.0f};
    Vec2 centre{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
  };

  explicit CucItemAnimTabbedJigsaw(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}
  ~CucItemAnimTabbedJigsaw() override;

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  // A piece that spins or glides is held by the animation.
  bool IsItemBusy(HOMItem* item, int32_t) override { return FindEntry(item) != nullptr; }
  void Update(float dt) override;
  void Draw(const Vec2& offset, float scale) override;
  bool ShowItem(HOMItem* item, int32_t flag, int32_t) override;
  bool HideItem(HOMItem* item, int32_t flag, int32_t) override;
  bool RestoreItem(HOMItem* item, int32_t) override;
  bool TakeItem(HOMItem* item, int32_t) override;
  bool MoveItem(HOMItem* item, float x, float y, HOMItem*, HOMWaypoint*) override;
  void ReleaseItem(HOMItem* item, int32_t) override;

  bool AddGhost(HOMItem* item);
  void Spin(HOMItem* item, bool appear);
  void Glide(HOMItem* item, const Vec2& from, const Vec2& to);
  Entry* FindEntry(const HOMItem* item) const;

  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<std::unique_ptr<Ghost>> ghosts;
};

// Registers the minigame and its item animation as "tabbed_jigsaw".
void RegisterCucTabbedJigsaw();

}  // namespace hom
