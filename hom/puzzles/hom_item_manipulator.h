// A room item that lays a clickable handle icon over another item (its target) and reports
// the mouse's dealings with the icon to a callback. The swap minigames use one as their
// rotate handle: it follows the selected piece and a click on it turns the piece.
#pragma once

#include <cstdint>
#include <string>

#include "hom/room/hom_item.h"
#include "ui/input_latch.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMItemManipulator : public HOMItem {
 public:
  enum Event : int32_t { kEventClick = 0, kEventEnter = 1, kEventLeave = 2 };
  using Callback = void (*)(HOMItemManipulator* handle, int32_t event, uintptr_t user);

  explicit HOMItemManipulator(HOMRoom* room);
  ~HOMItemManipulator() override;

  // Detaches, initialises the item and makes it active.
  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  std::string GetTypeName() const override { return "manipulator"; }
  // Forgets target, callback and user word; both mouse flags clear.
  virtual void Detach();

  // Binds the handle to the target and loads the target's rotate icons.
  void Attach(HOMItem* target, Callback callback, uintptr_t user);

  HOMItem* GetTarget() const { return target; }

  ui::UISprite idleIcon;
  ui::UISprite overIcon;
  ui::UISprite clickIcon;
  ui::UISprite* currentIcon = &idleIcon;
  bool mouseInside = false;
  bool mouseDown = false;
  input::ButtonPoll leftButton{0};
  input::ButtonPoll rightButton{1};
  HOMItem* target = nullptr;  // not owned
  Callback callback = nullptr;
  uintptr_t userWord = 0;

 protected:
  // The idle icon's pixel test; the hit area of the handle.
  virtual bool IconHit(const Vec2& point, float tolerance) const;
  // The cursor (screen fractions) and the state of the button that works the handle.
  virtual Vec2 CursorPosition() const;
  virtual bool ButtonDown() const;

 private:
  void Report(int32_t event);
  void PlaceIcons();
};

}  // namespace hom
