// The trace-line minigame ("traceline"): the player traces the spline paths of a layout, one
// item-list entry (a room item and its layout) after another. A path counts as traced once
// enough of its samples lie near some stroke point.
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "hom/puzzles/hom_minigame_drawbase.h"

namespace hom {

struct TracePathSample {
  Vec2 position{0.0f, 0.0f};
  bool reached = false;
};

class HOMMinigameTraceLine : public HOMMinigameDrawBase {
 public:
  explicit HOMMinigameTraceLine(HOMRoom* room);
  ~HOMMinigameTraceLine() override;

  void LoadParams() override;
  void Update(float dt) override;
  void AutoSolve() override;
  void DrawItemAnim(const Vec2& offset, float scale) override;
  bool NextRound(int32_t round) override;
  bool IsLastRound() override;
  void InitItems() override;
  float GetMinSegmentLength() override;
  float GetLineHalfWidth() override;
  bool CanStartStroke() override;
  void RemoveStroke(int32_t stroke) override;
  bool JudgeStrokes() override;
  void OnStrokesCorrect() override;
  bool CanFinish() override { return IsLastRound(); }
  void OnPointAdded(DrawStrokePoint& point) override;

  virtual void ShowPath(int32_t index);
  virtual float GetPathTolerance() { return 15.0f; }
  virtual float GetNextPathDelay() { return 1.0f; }

  // The tolerance radius in game-area fractions.
  float ToleranceRadius();
  int32_t CountReached() const;

  float correctRatio = 0.75f;
  float wrongRatio = 0.0f;
  int32_t drawCount = -1;
  bool useSpriteSize = false;
  int32_t pathIndex = -1;
  math::Counter nextPathTimer{1.0f, -1.0f};
  std::vector<TracePathSample> samples;
};

HOMMinigameBase* CreateTraceLineMinigame(HOMRoom* room);

}  // namespace hom
