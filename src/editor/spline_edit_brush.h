// Two brushes several editors share: the spline brush, which draws a polyline node by node
// and hands it to its editor when it goes, and the colour picker, a hue wheel with a
// saturation and lightness square and an alpha strip that keeps one RGBA colour.
#pragma once

#include <string>

#include "core/math_vector.h"
#include "core/spline.h"
#include "editor/editor_main.h"
#include "ui/ui_sprite.h"

class SplineEditBrush : public editor::EditorBrush {
 public:
  static constexpr float kSampleSpacing = 0.001f;
  static constexpr const char* kInfoText =
      "Spline Editor\t\t\t\t\t\nLMB to create a spline node\t\nRMB to delete a node\t\t\t\n"
      "Space to exit and add spline\t\n";

  explicit SplineEditBrush(editor::EditorMain* owner);
  // Hands a spline of two points or more to the editor.
  ~SplineEditBrush() override;

  void Render(const Vec2& camera, float zoom) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& /*position*/) override { return RightClick(); }
  bool RightClick();

  const math::SplineCache2D& GetSpline() const { return spline_; }
  int GetPicked() const { return picked_; }

 private:
  math::SplineCache2D spline_{kSampleSpacing};
  int picked_ = -1;
};

namespace editor {

// HSL (each 0..1) to RGB, with the constants 0.33333 and 0.66666 as the picker has them.
math::Vec4 HslToRgb(float hue, float saturation, float lightness);
// Hue (turns), saturation and lightness of an RGB colour.
void RgbToHsl(float r, float g, float b, float* hue, float* saturation, float* lightness);

class ColorPickerBrush : public EditorBrush {
 public:
  static constexpr float kHueMarkerPixels = 87.0f;
  static constexpr float kSwatchPixels = 200.0f;

  explicit ColorPickerBrush(EditorMain* owner);
  ~ColorPickerBrush() override;

  virtual void OnColorChosen(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
  virtual void OnColorChanged(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}

  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override { Press(MousePosition()); }
  void OnLeftUp() override { Click(MousePosition()); }
  // A press at the point (screen fractions): strip, square or wheel.
  void Press(const Vec2& m);
  // A click on the result swatch chooses the colour.
  void Click(const Vec2& m);
  // Hue, saturation and inverse lightness from the current colour.
  void UpdateFromColour();
  // Places the pictures as Render draws them.
  void Layout();

  math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  float hue = 0.0f;
  float alphaSlider = 1.0f;
  Vec2 satLight{0.0f, 0.0f};  // saturation, 1 - lightness
  Vec2 position{0.1f, 0.15f};
  ui::UISprite wheel;
  ui::UISprite hueSwatch;
  ui::UISprite squareMask;
  ui::UISprite alphaStrip;
  ui::UISprite resultSwatch;
  ui::UISprite hueMarker;
  ui::UISprite squareMarker;
  ui::UISprite alphaMarker;

 protected:
  static Vec2 MousePosition();
};

}  // namespace editor
