// Sliding tokens on a graph: the layout's waypoints are slots, some of them empty, and its
// links are the tracks. A token is dragged along a link into a neighbouring empty slot.
// The slide puzzle shuffles the tokens and is solved when each is back on its own slot; the
// maze wants every token on the waypoint its item-list entry names ("wp").
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/math_vector.h"
#include "hom/puzzles/hom_minigame_links.h"

namespace hom {

class HOMMinigameLinkPuzzle : public HOMMinigameLinks {
 public:
  explicit HOMMinigameLinkPuzzle(HOMRoom* room) : HOMMinigameLinks(room) {}
  ~HOMMinigameLinkPuzzle() override = default;

  void LoadParams() override;
  void MoveNode(LinkNode* node, const Vec2& position, bool drop) override;
  void DropNode(LinkNode* node) override;
  // Lines stay between the slots.
  void UpdateLinePoints(LinkLine*) override {}
  bool SkipWaypoint(HOMWaypoint* waypoint) override;
  void ClearLinks() override;

  virtual bool AutoCompleteMove() { return false; }

  bool IsEmptyType(int32_t type) const;
  // The token's top-left position resting on the record's waypoint.
  Vec2 AlignedAt(const LinkNode* token, const LinkNode* slot) const;

  LinkLine* followed = nullptr;
  std::vector<int32_t> emptyTypes;
  int32_t EmptyID = -1;
};

class HOMMinigameLinkSlidePuzzle : public HOMMinigameLinkPuzzle {
 public:
  explicit HOMMinigameLinkSlidePuzzle(HOMRoom* room) : HOMMinigameLinkPuzzle(room) {}

  void AutoSolve() override;
  void DrawItemAnim(const Vec2& offset, float scale) override;
  void BuildLinks(bool restored) override;
  void DropNode(LinkNode* node) override;
  bool IsSolved() override { return slideSolved; }
  bool CanDragNode(LinkNode*) override { return !slideSolved; }
  bool AutoCompleteMove() override { return true; }

  virtual void Shuffle(int32_t moves);
  virtual bool AreAllHome() const;

  struct Move {
    LinkNode* token;
    LinkNode* empty;
  };
  std::vector<Move> CollectMoves() const;

  bool slideSolved = false;
};

struct LinkMazeTurner {
  HOMItem* item = nullptr;
  math::AngleFollower heading{180.0f, 0.0f};
};

class HOMMinigameLinkMaze : public HOMMinigameLinkPuzzle {
 public:
  explicit HOMMinigameLinkMaze(HOMRoom* room) : HOMMinigameLinkPuzzle(room) {}
  ~HOMMinigameLinkMaze() override;

  void Update(float dt) override;
  void AutoSolve() override;
  void DrawItemAnim(const Vec2& offset, float scale) override;
  int32_t Hint(int32_t value) override;
  void BuildLinks(bool restored) override;
  void MoveNode(LinkNode* node, const Vec2& position, bool noPush) override;
  bool IsSolved() override;
  bool IsDropFinal() override { return false; }
  // The skip's walk holds input and the win back until every token has arrived.
  bool IsBusy() override { return walking != nullptr || HOMMinigameLinkPuzzle::IsBusy(); }
  void SwapNodes(LinkNode* a, LinkNode* b) override;
  void ClearLinks() override;

  static int32_t TargetOf(const LinkNode* node);
  LinkNode* FindMisplaced() const;
  // Breadth-first from the token's record to the waypoint id (-1: the token's own target),
  // through slots that hold no other token; the path starts with the token's record.
  bool FindPath(LinkNode* token, int32_t target, std::vector<LinkNode*>& path) const;
  void SetHeading(HOMItem* item, float angle);
  void DeleteTurners();

  std::vector<LinkMazeTurner*> turners;  // owned
  Vec2 lastCursor{0.0f, 0.0f};
  Vec2 dragDirection{0.0f, 0.0f};
  LinkNode* walking = nullptr;
  std::vector<LinkNode*> walkPath;
  // Tokens the skip could neither walk nor put home; it passes them by so that it ends.
  std::set<const HOMItem*> skipGaveUp;

 private:
  // Moves the token's item to rest on the slot's waypoint, animated when the animation can.
  void StepItem(HOMItem* item, const Vec2& to, HOMWaypoint* waypoint);
  // Puts an unreachable token straight onto its target; false when that cannot be done.
  bool PlaceStraight(LinkNode* token);
};

}  // namespace hom
