// A block of a match-3 well: the piece standing in one or more cells of the grid. It knows
// its cell, size, colour and state, glides towards a target cell at the well's block speed,
// falls while the row below it is empty and draws one sprite. The framework's block adds a
// landing bounce that climbs a stack and a shake.
#pragma once

#include <cstdint>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace ui {
class UIDrawQueue;
}

namespace well {

class BaseWell;

enum BlockState : int32_t {
  kBlockIdle = 0,
  kBlockDying = 4,
  kBlockCleared = 5,
  kBlockSelected = 6,
};

constexpr int32_t kColorRed = 2;
constexpr int32_t kColorAny = 34;
constexpr int32_t kColorCount = 35;

class BaseBlock {
 public:
  explicit BaseBlock(BaseWell* owner);
  virtual ~BaseBlock();
  BaseBlock(const BaseBlock&) = delete;
  BaseBlock& operator=(const BaseBlock&) = delete;

  // "none" for every index without a name of its own.
  static const char* ColorName(int32_t index);
  // The first index whose name equals the text exactly; 2 ("red") when none does. "none"
  // therefore resolves to 30, the first unnamed index.
  static int32_t ColorIndex(const std::string& name);

  void GetSize(int32_t& w, int32_t& h) const {
    w = width;
    h = height;
  }
  void GetCell(int32_t& x, int32_t& y) const {
    x = cellX;
    y = cellY;
  }
  void GetTargetCell(int32_t& x, int32_t& y) const {
    x = targetX;
    y = targetY;
  }
  Vec2 GetPixelSize() const { return pixelSize; }
  // The well's position of the cell plus the move and draw offsets.
  Vec2 GetDrawPosition() const;
  // The block standing in the cell when it is another one (the move is refused), else null.
  BaseBlock* MoveTo(int32_t x, int32_t y);
  // Cell and target become (x, y); from the second placement on the well moves its entry.
  void SetCell(int32_t x, int32_t y);
  // The editor's preview: the cell under the point, offset to the point.
  void SetPosition(const Vec2& point);
  void SetCleared() { state = kBlockCleared; }

  virtual void UpdateLook() = 0;
  virtual const char* GetTypeName() const = 0;
  virtual void DrawAt(const Vec2& position);
  virtual void QueueDraw(ui::UIDrawQueue& queue, int32_t word);
  virtual void DrawClipped(const Vec2& position, const Vec2& clipMin, const Vec2& clipMax);
  virtual void QueueDrawClipped(ui::UIDrawQueue& first, ui::UIDrawQueue& second,
                                const Vec2& clipMin, const Vec2& clipMax);
  // Animation, glide and repeat timer; answers whether the block is moving.
  virtual bool Update(float dt);
  virtual void SetSize(int32_t w, int32_t h);
  virtual void OnPlaced() {}
  virtual void OnDying() {}
  virtual void OnRemoved() {}
  // Passes the notice to the block just below, so it runs down the column.
  virtual void OnBlockAboveSettled();
  virtual void OnArrived();
  virtual void OnTimer() {}
  virtual void OnAnimationEnd() {}
  virtual void Select();
  virtual void Deselect();
  virtual void SetColor(int32_t index) { colour = index; }
  virtual bool MatchesColor(int32_t index) const;
  virtual void SetState(int32_t value) { state = value; }
  virtual void TryFall();
  // Once only: the dying notice, then state 4.
  virtual void Kill();

  // Whether the whole rectangle lies inside the clip rectangle (left and top may touch it).
  static bool IsInsideClip(const Vec2& position, const Vec2& size, const Vec2& clipMin,
                           const Vec2& clipMax);

  BaseWell* well;
  int32_t colour = kColorRed;
  int32_t state = kBlockIdle;
  int32_t width = 1;
  int32_t height = 1;
  Vec2 pixelSize{0.0f, 0.0f};
  bool moving = false;
  uint32_t tint = 0xFFFFFFFF;
  int32_t cellX = -1;
  int32_t cellY = -1;
  int32_t targetX = 0;
  int32_t targetY = 0;
  Vec2 moveOffset{0.0f, 0.0f};
  Vec2 drawOffset{0.0f, 0.0f};
  ui::UISprite sprite;
  math::Counter repeatTimer{-1.0f, -1.0f};

 protected:
  void Glide(float dt);
  void NotifyBlockBelow();
};

}  // namespace well

namespace hom {

class HOMMinigameWellBlock : public well::BaseBlock {
 public:
  static constexpr float kBounceTime = 0.15f;
  static constexpr float kBounceLift = -0.012f;

  explicit HOMMinigameWellBlock(well::BaseWell* owner);

  void DrawAt(const Vec2& position) override;
  bool Update(float dt) override;
  void OnDying() override;
  void Select() override;
  void Deselect() override;
  void TryFall() override;

  virtual void StartBounce();
  virtual void StartShake(bool strong, float seconds);
  virtual float GetBounceSpread() { return 0.2f; }
  virtual float GetShakeSpeed() { return 7.5f; }
  virtual float GetShakeSize() { return 1.0f; }
  virtual bool CanFall() { return false; }
  virtual bool CanBounce() { return true; }
  virtual bool CanShake() { return true; }
  virtual bool IsFixed() { return false; }
  virtual void OnKilled() {}

  bool bouncing = false;
  math::Counter bounceTimer{kBounceTime, kBounceTime};
  Vec2 shakeOffset{0.0f, 0.0f};
  Vec2 shakeSpeed{0.0f, 0.0f};
  Vec2 shakePhase{0.0f, 0.0f};
  math::Counter shakeTimer{0.0f, 0.0f};
  bool shaking = false;

 private:
  // The block in the cell above (same column, row - 1), when it can bounce.
  HOMMinigameWellBlock* BouncerAbove(int32_t x, int32_t y) const;
};

}  // namespace hom
