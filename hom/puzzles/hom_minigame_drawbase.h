// The base of the minigames in which the player draws with the mouse: strokes are kept as
// lists of points, drawn as a textured ribbon and judged by the family each time a stroke
// ends (button released, minigame busy, end delay started or a popup shown). Optional
// particle effects follow the pen and mark correct and wrong results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame.h"
#include "ui/input_latch.h"
#include "ui/ui_sprite.h"

namespace part2d {
class Part2DSystem;
}

namespace hom {

class ItemListEntry;

struct DrawStrokePoint {
  Vec2 position{0.0f, 0.0f};  // game-area fractions
  int32_t stroke = 0;
  bool onPath = false;  // set by the family (the trace line marks points near its path)
};

struct DrawItemRecord {
  HOMItem* item = nullptr;  // the room's
  const ItemListEntry* entry = nullptr;
  uint32_t word = 0;
};

class HOMMinigameDrawBase : public HOMMinigameBase {
 public:
  // The left button as the board reads it once a frame: a tap reads as held for a frame.
  input::ButtonPoll primaryButton{0};

  // Vertices of one ribbon batch: 3,333 segments of six.
  static constexpr uint32_t kRibbonFlushAt = 19994;

  explicit HOMMinigameDrawBase(HOMRoom* room);
  ~HOMMinigameDrawBase() override;

  bool CanSkip() override;
  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  void DrawTop(const Vec2& offset, float scale) override;
  void RequestClose() override;
  void OnTaskDone() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  void OnItemWrong(HOMItem* item) override;

  virtual void InitItems() = 0;
  virtual void LoadLineTexture();
  virtual void AddItemRecord(HOMItem* item, const ItemListEntry* entry, uint32_t word);
  virtual void EmitCorrectFX();
  virtual void EmitWrongFX();
  virtual int32_t GetMaxPoints() { return 1000; }
  virtual float GetMinSegmentLength() { return 12.0f; }
  virtual float GetLineHalfWidth() { return 4.0f; }
  virtual uint32_t GetStrokeColour(int32_t) { return 0xFFFFFFFFu; }
  virtual bool JoinStrokes() { return false; }
  virtual bool IsLineVisible() { return true; }
  virtual bool AllowShortStrokes() { return false; }
  virtual bool AcceptPoint(const Vec2&) { return true; }
  virtual bool CanStartStroke();
  virtual bool IsPointFree(const Vec2& position);
  virtual bool ShouldEndStroke();
  virtual void BeginStroke(const Vec2& position);
  virtual void AddStrokePoint(const Vec2& position, float dt);
  virtual void EndStroke(const Vec2& position);
  virtual void RemoveStroke(int32_t stroke);
  virtual void OnPopupEvent(void* argument);
  virtual bool JudgeStrokes() = 0;
  virtual void OnStrokesCorrect() {}
  virtual bool CanFinish() { return true; }
  virtual void OnPointAdded(DrawStrokePoint&) {}
  virtual void ClampToPlayArea(Vec2& position);

  bool IsDrawing() const { return currentPoint >= 0; }
  // The ribbon of the held points, drawn in batches through the shared scratch array.
  void DrawRibbon(const Vec2& offset, float scale);

  const ItemListInfo* itemListRecord = nullptr;
  std::vector<DrawStrokePoint> points;
  std::vector<DrawItemRecord*> drawItems;  // owned
  part2d::Part2DSystem* drawFX = nullptr;  // the particle cache's
  part2d::Part2DSystem* correctFX = nullptr;
  part2d::Part2DSystem* wrongFX = nullptr;
  ui::UISprite lineSprite;
  int32_t strokeNumber = -1;
  int32_t currentPoint = -1;
  bool lastJudgement = false;
  bool busyHeld = false;

 protected:
  void JudgeAfterStroke();
  void ReleaseBusy();
  void SpawnOnPoints(part2d::Part2DSystem* system);
};

}  // namespace hom
