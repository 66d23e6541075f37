// The round-based link minigames. Untangle: the nodes of a tangled graph are dragged until
// no two lines cross. Link match: the nodes start scattered and must be put back on the
// layout's waypoints so that the lines realise the layout's links. Each round loads its own
// layout; the lines fade out after a solved round and fade in with the next.
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "hom/puzzles/hom_minigame_links.h"

namespace hom {

struct HOMLink;

class HOMMinigameLinkRounds : public HOMMinigameLinks {
 public:
  explicit HOMMinigameLinkRounds(HOMRoom* room) : HOMMinigameLinks(room) {}
  ~HOMMinigameLinkRounds() override = default;

  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Update(float dt) override;
  // Rounds run inside the minigame, not through the holder.
  bool NextRound(int32_t) override { return false; }
  bool IsRoundInRange(int32_t from, int32_t to) override;
  bool IsBusy() override;
  void BuildLinks(bool restored) override;
  void DropNode(LinkNode* node) override;
  bool IsSolved() override { return roundIndex >= roundCount; }

  virtual bool IsRoundSolved() = 0;
  virtual void StartNextRound();

  bool IsFading() const { return fade.remaining >= 0.0f; }

  int32_t roundIndex = 0;
  int32_t roundCount = 1;
  bool nextRoundPending = false;
  math::Counter fade{1.0f, 1.0f};
  bool fadingOut = false;
  bool FadeNodes = false;
};

class HOMMinigameUntangle : public HOMMinigameLinkRounds {
 public:
  explicit HOMMinigameUntangle(HOMRoom* room) : HOMMinigameLinkRounds(room) {}

  void LoadParams() override;
  void AutoSolve() override { skipSolved = true; }
  int32_t Hint(int32_t value) override;
  bool IsSolved() override { return skipSolved || roundIndex >= roundCount; }
  bool IsRoundSolved() override;

  bool skipSolved = false;
  bool DisableHint = false;
};

struct LinkMatchSlot {
  LinkNode* covering = nullptr;  // found again by every win test
  HOMWaypoint* waypoint = nullptr;
  std::vector<HOMLink*> links;  // the layout's
};

class HOMMinigameLinkMatch : public HOMMinigameLinkRounds {
 public:
  explicit HOMMinigameLinkMatch(HOMRoom* room) : HOMMinigameLinkRounds(room) {}
  ~HOMMinigameLinkMatch() override;

  void AutoSolve() override;
  void DrawItemAnim(const Vec2& offset, float scale) override;
  void BuildLinks(bool restored) override;
  bool IsRoundSolved() override;

  bool IsLinkRealised(const LinkMatchSlot* slot, const HOMLink* link) const;
  void DeleteSlots();

  std::vector<LinkMatchSlot*> slots;  // owned
};

}  // namespace hom
