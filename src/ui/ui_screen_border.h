// Pictures in the bars the graphics device leaves around the game area when the display
// mode is not 4:3. Each bar shows the end of its picture that touches the game area, pixel
// for pixel; a bar larger than its picture is refused so that the device draws plain bars.
#pragma once

#include <string>

#include "graphics/graphics.h"
#include "ui/ui_sprite.h"

namespace ui {

class UIScreenBorder : public ScreenBorder {
 public:
  enum Bar { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kBarCount = 4 };

  // Left and right pictures are always loaded; top and bottom only when named.
  UIScreenBorder(const std::string& left, const std::string& right, const std::string& top,
                 const std::string& bottom);
  ~UIScreenBorder() override = default;

  // Advances the animation of every bar that has a picture.
  void Tick(float dt);
  // Places each bar that exists (width and height at least 1) and has a picture, in the
  // order left, right, top, bottom; false at the first bar larger than its picture.
  bool Setup(const BorderRect& left, const BorderRect& right, const BorderRect& top,
             const BorderRect& bottom);
  // Draws the bars placed by the last successful Setup.
  void Render();

  // The device's names for Setup and Render.
  bool Prepare(const BorderRect& left, const BorderRect& right, const BorderRect& top,
               const BorderRect& bottom) override {
    return Setup(left, right, top, bottom);
  }
  void Draw() override { Render(); }

  struct Window {
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
  };
  struct BarEntry {
    UISprite sprite;
    BorderRect rect{0, 0, 0, 0};
    Window window;
  };

  const BarEntry& GetBar(int bar) const { return bars_[bar]; }
  UISprite& GetSprite(int bar) { return bars_[bar].sprite; }
  bool IsPrepared() const { return prepared_; }

 private:
  bool PlaceBar(int bar, const BorderRect& rect);

  BarEntry bars_[kBarCount];
  bool prepared_ = false;
};

}  // namespace ui
