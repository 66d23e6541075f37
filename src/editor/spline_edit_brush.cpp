/*
 * Holds two editor brushes and the colour maths they rely on. SplineEditBrush builds a spline
 * click by click. Its last control point, or a picked interior one, follows the mouse every
 * Render, and the brush hands the spline to the editor when it is destroyed. ColorPickerBrush
 * edits a colour through a hue wheel, a saturation/lightness square and an alpha strip. Press,
 * Click and Render each rerun Layout before hit tests or drawing, so screen-size changes and
 * marker positions stay current. Press reports each change through OnColorChanged, and a click on
 * the result swatch reports the choice through OnColorChosen.
 */
#include "editor/spline_edit_brush.h"

#include <cmath>

#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"

SplineEditBrush::SplineEditBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  infoText = kInfoText;
}

SplineEditBrush::~SplineEditBrush() {
  // The trailing point that follows the mouse counts toward the total. After a single click the
  // spline already has two points and is handed over.
  if (editor && spline_.GetControlPointCount() > 1) editor->AddSpline(spline_);
}

void SplineEditBrush::OnLeftUp() {
  if (picked_ >= 0) {
    picked_ = -1;
    return;
  }
  const Vec2 m = GetWorldMouse();
  int found = -1;
  // Only interior points can be picked. The first point is fixed, and the last is the one
  // following the mouse.
  if (spline_.FindControlPoint(m, &found, 0.0f) && found > 0 &&
      found < spline_.GetControlPointCount() - 1) {
    picked_ = found;
    return;
  }
  // Adding a point freezes the previous trailing point where it was, and the new point becomes the
  // one following the mouse.
  spline_.AddControlPoint(m);
}

bool SplineEditBrush::RightClick() {
  // A held point is removed first; otherwise the point under the mouse is removed. The method
  // returns false when neither exists.
  if (picked_ >= 0) {
    spline_.RemoveControlPoint(picked_);
    picked_ = -1;
    return true;
  }
  int found = -1;
  if (spline_.FindControlPoint(GetWorldMouse(), &found, 0.0f)) {
    spline_.RemoveControlPoint(found);
    return true;
  }
  return false;
}

void SplineEditBrush::Render(const Vec2& camera, float zoom) {
  const Vec2 m = GetWorldMouse();
  // An empty spline gets its first point here, so a spline always has at least one point once it
  // has been drawn.
  if (spline_.GetControlPointCount() == 0) spline_.AddControlPoint(m);
  const int count = spline_.GetControlPointCount();
  const int moving = (picked_ >= 0 && picked_ < count) ? picked_ : count - 1;
  spline_.SetControlPoint(moving, m);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.AddSpline2(&spline_, 0xFFFFFFFF, true, camera, 1.0f);
  const Vec2 c((m.x - camera.x) * zoom, (m.y - camera.y) * zoom);
  const float hx = 5.0f * zoom / static_cast<float>(ScreenMetrics.width);
  const float hy = 5.0f * zoom / static_cast<float>(ScreenMetrics.height);
  draw.AddBox2D(Vec2(c.x - hx, c.y - hy), Vec2(c.x + hx, c.y + hy), 0xFFFF0000);
}

namespace editor {
namespace {

// The tone value t is wrapped once into 0..1. The channel rises over the first sixth, holds q up
// to one half, falls until two thirds, then stays at p.
float HslChannel(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
  if (2.0f * t < 1.0f) return q;
  if (3.0f * t < 2.0f) return p + (q - p) * (0.66666f - t) * 6.0f;
  return p;
}

// The edges count as inside.
bool PickerInRect(const Vec2& m, const ui::UISprite& s) {
  return m.x >= s.position.x && m.y >= s.position.y && m.x <= s.position.x + s.size.x &&
         m.y <= s.position.y + s.size.y;
}

void PickerLoad(ui::UISprite& sprite, const char* file) {
  sprite.SetImage(file, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

uint32_t PickerArgb(const math::Vec4& c) {
  auto byte = [](float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Each channel is clamped to 0..1 and then truncated: 1.0 gives 255 and 0.5 gives 127. Alpha
    // goes into the top byte.
    return static_cast<uint32_t>(v * 255.0f);
  };
  return (byte(c.w) << 24) | (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
}

}  // namespace

math::Vec4 HslToRgb(float h, float s, float l) {
  // Worked example: h = 0, s = 1, l = 0.5 gives q = 1 and p = 0. The channel calls for 0.333, 0
  // and 0.667 then yield (1, 0, 0), which is pure red.
  const float q = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float p = 2.0f * l - q;
  return math::Vec4(HslChannel(p, q, h + 0.33333f), HslChannel(p, q, h),
                    HslChannel(p, q, h - 0.33333f), 1.0f);
}

void RgbToHsl(float r, float g, float b, float* hue, float* saturation, float* lightness) {
  const float mx = std::fmax(r, std::fmax(g, b));
  const float mn = std::fmin(r, std::fmin(g, b));
  const float l = (mx + mn) * 0.5f;
  const float d = mx - mn;
  float h = 0.0f;
  float s = 0.0f;
  // A spread under 0.01 is treated as grey, leaving hue and saturation at 0. Channels within 0.01
  // of the maximum are matched in the order red, green, blue.
  if (std::fabs(d) > 0.01f) {
    s = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    if (std::fabs(mx - r) < 0.01f) {
      h = (g - b) / d;
    } else if (std::fabs(mx - g) < 0.01f) {
      h = (b - r) / d + 2.0f;
    } else if (std::fabs(mx - b) < 0.01f) {
      h = (r - g) / d + 4.0f;
    }
    // The hue is computed in sixths and scaled to 0..1. For example, (0, 0, 1) gives 4 sixths, so
    // h = 0.667, with s = 1 and l = 0.5.
    h *= 0.16666667f;
    if (h < 0.0f) h += 1.0f;
  }
  *hue = h;
  *saturation = s;
  *lightness = l;
}

ColorPickerBrush::ColorPickerBrush(EditorMain* owner) : EditorBrush(owner) {
  PickerLoad(wheel, "framework/color_wheel.png");
  // Only the wheel gets a pixel hit mask; Press tests it with HitTestPixel, while the other
  // controls use rectangles.
  wheel.BuildHitMask();
  PickerLoad(hueSwatch, "framework/color_current.png");
  PickerLoad(squareMask, "framework/color_mask.png");
  PickerLoad(alphaStrip, "framework/alpha_mask.png");
  PickerLoad(resultSwatch, "framework/color_current.png");
  PickerLoad(hueMarker, "framework/color_marker.png");
  PickerLoad(squareMarker, "framework/color_marker.png");
  PickerLoad(alphaMarker, "framework/color_marker.png");
  Layout();
}

ColorPickerBrush::~ColorPickerBrush() = default;

Vec2 ColorPickerBrush::MousePosition() {
  return input::MouseDevice::Instance().position;
}

void ColorPickerBrush::UpdateFromColour() {
  alphaSlider = colour.w;
  float l = 0.0f;
  RgbToHsl(colour.x, colour.y, colour.z, &hue, &satLight.x, &l);
  // The square's vertical axis stores one minus lightness, so the top edge (y = 0) is full
  // lightness.
  satLight.y = 1.0f - l;
}

void ColorPickerBrush::Press(const Vec2& m) {
  Layout();
  // The controls are tested in order: alpha strip, then square, then wheel. The size checks guard
  // against division by zero. The alpha value is the press's fraction of the strip height.
  if (PickerInRect(m, alphaStrip) && alphaStrip.size.y > 0.0f) {
    colour.w = alphaSlider = (m.y - alphaStrip.position.y) / alphaStrip.size.y;
  } else if (PickerInRect(m, squareMask) && squareMask.size.x > 0.0f && squareMask.size.y > 0.0f) {
    satLight = Vec2((m.x - squareMask.position.x) / squareMask.size.x,
                    (m.y - squareMask.position.y) / squareMask.size.y);
  } else if (wheel.HitTestPixel(m, false, 0.0f)) {
    const Vec2 centre(squareMask.position.x + squareMask.size.x * 0.5f,
                      squareMask.position.y + squareMask.size.y * 0.5f);
    float dx = centre.x - m.x;
    float dy = centre.y - m.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0f) {
      dx /= len;
      dy /= len;
    }
    // The direction from the mouse to the square's centre is scaled into hue's 0..1 range.
    // Layout's turn factor undoes this to place the hue marker.
    hue = std::atan2(-dx, dy) * 0.1592356687898089f;
    if (hue < 0.0f) hue += 1.0f;
  }
  const math::Vec4 rgb = HslToRgb(hue, satLight.x, 1.0f - satLight.y);
  colour = math::Vec4(rgb.x, rgb.y, rgb.z, colour.w);
  // The notification is sent even when the press hit no control.
  OnColorChanged(colour.x, colour.y, colour.z, colour.w);
}

void ColorPickerBrush::Click(const Vec2& m) {
  Layout();
  if (resultSwatch.HitTest(m, false)) OnColorChosen(colour.x, colour.y, colour.z, colour.w);
}

void ColorPickerBrush::Layout() {
  // The gap of 10 pixels is converted to a screen-height fraction. The pixel sizes px and py
  // convert marker and swatch pixel constants separately for each axis.
  const float g = 10.0f / static_cast<float>(ScreenMetrics.height);
  const float px = 1.0f / static_cast<float>(ScreenMetrics.width);
  const float py = 1.0f / static_cast<float>(ScreenMetrics.height);
  Vec2 wheelSize;
  wheel.GetSize(wheelSize, 1.0f);
  wheel.position = position;
  wheel.size = wheelSize;
  Vec2 maskSize;
  squareMask.GetSize(maskSize, 1.0f);
  squareMask.size = maskSize;
  // The square is centred inside the wheel, and the hue swatch sits behind it with the same
  // rectangle.
  squareMask.position = Vec2(position.x + (wheelSize.x - maskSize.x) * 0.5f,
                             position.y + (wheelSize.y - maskSize.y) * 0.5f);
  hueSwatch.position = squareMask.position;
  hueSwatch.size = maskSize;
  Vec2 stripSize;
  alphaStrip.GetSize(stripSize, 1.0f);
  alphaStrip.size = stripSize;
  alphaStrip.position = Vec2(position.x + wheelSize.x + g, position.y);
  const Vec2 centre(position.x + wheelSize.x * 0.5f, position.y + wheelSize.y * 0.5f);
  const float turn = hue * 6.2831853f;
  // The hue marker sits on a circle of kHueMarkerPixels around the wheel's centre. Hue 0 puts it
  // straight above the centre.
  hueMarker.position = Vec2(centre.x + std::sin(turn) * kHueMarkerPixels * px,
                            centre.y - std::cos(turn) * kHueMarkerPixels * py);
  squareMarker.position = Vec2(squareMask.position.x + satLight.x * maskSize.x,
                               squareMask.position.y + satLight.y * maskSize.y);
  alphaMarker.position = Vec2(alphaStrip.position.x + stripSize.x * 0.5f,
                              alphaStrip.position.y + stripSize.y * alphaSlider);
  resultSwatch.position = Vec2(position.x, position.y + wheelSize.y + g);
  Vec2 swatchSize;
  resultSwatch.GetSize(swatchSize, 1.0f);
  // The swatch is kSwatchPixels wide and keeps its image height. It sits one gap below the wheel.
  resultSwatch.size = Vec2(kSwatchPixels * px, swatchSize.y);
}

void ColorPickerBrush::Render(const Vec2& /*origin*/, float /*scale*/) {
  Layout();
  // The hue swatch shows the pure hue at full saturation and half lightness; the mask drawn over
  // it shades it.
  const math::Vec4 pure = HslToRgb(hue, 1.0f, 0.5f);
  hueSwatch.color = PickerArgb(math::Vec4(pure.x, pure.y, pure.z, 1.0f));
  const math::Vec4 rgb = HslToRgb(hue, satLight.x, 1.0f - satLight.y);
  // The RGB of the colour is rebuilt from the controls every frame, while alpha is kept.
  colour = math::Vec4(rgb.x, rgb.y, rgb.z, colour.w);
  resultSwatch.color = PickerArgb(colour);
  FontManager::Instance().DrawTextF(resultSwatch.position, "%s", "Click to select");
  wheel.Render();
  hueSwatch.Render();
  squareMask.Render();
  alphaStrip.Render();
  resultSwatch.Render();
  hueMarker.RenderRotated();
  squareMarker.RenderRotated();
  alphaMarker.RenderRotated();
  dd::DebugDraw::Instance().AddBox2D(
      alphaStrip.position,
      Vec2(alphaStrip.position.x + alphaStrip.size.x, alphaStrip.position.y + alphaStrip.size.y),
      0xFFFFFFFF);
}

}  // namespace editor
