// The page-flip book: a two-page spread whose page turns over with a folding corner. The
// pictures of the pages are drawn once into two render targets (front and back) through a
// page object; the book then draws the spread from the targets every frame of a turn.
#pragma once

#include <cstdint>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"

class ImageCache;

namespace ui {
class UIWidget;
}

namespace vfx {

// What is drawn into a page target.
class VFXBookObj {
 public:
  VFXBookObj() = default;
  virtual ~VFXBookObj() = default;
  VFXBookObj(const VFXBookObj&) = delete;
  VFXBookObj& operator=(const VFXBookObj&) = delete;

  // Draws the page content shifted by minus the offset.
  virtual void Render(const Vec2& offset) = 0;
  virtual Vec2 GetPosition() const { return Vec2(0.0f, 0.0f); }
  virtual Vec2 GetSize() const { return Vec2(1.0f, 1.0f); }
};

// A loaded user-interface panel, or one widget of it, as page content.
class VFXBookUIObj : public VFXBookObj {
 public:
  VFXBookUIObj(const std::string& panelName, const std::string& widgetName);

  // Nothing without a panel; draws the widget (else the panel) even when it is hidden.
  void Render(const Vec2& offset) override;
  // The widget's rectangle, else the panel's, else the whole screen.
  Vec2 GetPosition() const override;
  Vec2 GetSize() const override;

  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetWidget() const { return widget_; }

 private:
  ui::UIWidget* panel_ = nullptr;   // the manager's
  ui::UIWidget* widget_ = nullptr;  // the panel's
};

class VFXBook {
 public:
  static constexpr uint32_t kTargetClear = 0x00FFFFFF;  // transparent white
  static constexpr int32_t kTargetFormat = 32;

  VFXBook() = default;
  // Gives both targets back to the pool.
  ~VFXBook();
  VFXBook(const VFXBook&) = delete;
  VFXBook& operator=(const VFXBook&) = delete;

  void Tick(float dt);
  void Render(const Vec2& origin, float scale);
  // Reversed turns the left page back over onto the left half.
  void StartTurn(float duration, bool reversed);
  // Once per turn: the rest of the turn runs five times as fast.
  void Hurry();
  // The next Tick ends the turn.
  void StopTurn();
  void SetupFromObject(const VFXBookObj& object);
  // Replaces both targets by ones that hold the book's rectangle in screen pixels.
  void Setup(const Vec2& at, const Vec2& extent);
  void CaptureFrontPanel(const std::string& panelName, const std::string& widgetName);
  void CaptureFront(VFXBookObj& object);
  void CaptureBackPanel(const std::string& panelName, const std::string& widgetName);
  void CaptureBack(VFXBookObj& object);

  bool IsTurning() const { return turning_; }
  bool IsReversed() const { return reversed_; }
  bool IsHurried() const { return hurried_; }
  const math::Counter& GetCountdown() const { return countdown_; }
  ImageCache* GetFront() const { return front_; }
  ImageCache* GetBack() const { return back_; }
  Vec2 GetUsedFraction() const { return used_; }
  // The corner of the turning page at progress p (already reversed for a reversed turn),
  // for the book rectangle at x, y of size w, h.
  static Vec2 LiftedCorner(float p, float x, float y, float w, float h);

  Vec2 size{0.6f, 0.75f};
  Vec2 position{0.1f, 0.1f};

 private:
  void Capture(ImageCache* target, VFXBookObj& object);
  void ReleaseTargets();

  math::Counter countdown_{1.0f, -1.0f};
  bool turning_ = false;
  bool reversed_ = false;
  bool hurried_ = false;
  ImageCache* front_ = nullptr;
  ImageCache* back_ = nullptr;
  Vec2 used_{0.0f, 0.0f};
};

}  // namespace vfx
