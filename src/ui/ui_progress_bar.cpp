/*
 * Draws a two-picture bar. The empty picture covers the whole rectangle with emptyColor. The full
 * picture uses fullColor and is either clipped to the filled part (horz, vert, fade_horz,
 * fade_vert) or drawn whole (fade), and the fade types also scale its alpha by the progress. Load
 * and SaveTypeKeys map types to names, and PaintsAt repeats Render's geometry for hit tests.
 */
#include "ui/ui_progress_bar.h"

#include <algorithm>
#include <cctype>

#include "core/screen_metrics.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

// Indexed by ProgressType, so the order must match the enum values.
constexpr const char* kProgressTypeNames[5] = {"horz", "vert", "fade", "fade_horz", "fade_vert"};

bool ProgressIsFade(int32_t type) {
  return type == UIProgress::kFade || type == UIProgress::kFadeHorz ||
         type == UIProgress::kFadeVert;
}

// Clipped parts are drawn without whole-pixel snapping, so a bar grows smoothly.
class ProgressSnapOff {
 public:
  // Saves the global PixelSnap and turns it off for the scope; the destructor restores it, and
  // copying is deleted so the restore happens once.
  ProgressSnapOff() : saved_(PixelSnap) { PixelSnap = false; }
  ~ProgressSnapOff() { PixelSnap = saved_; }
  ProgressSnapOff(const ProgressSnapOff&) = delete;
  ProgressSnapOff& operator=(const ProgressSnapOff&) = delete;

 private:
  bool saved_;
};

}  // namespace

UIProgress::UIProgress(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeProgress;
}

int32_t UIProgress::TypeFromName(const std::string& typeName) {
  std::string lower = typeName;
  // Case-insensitive: "Fade_Horz" gives 3, and an unknown name falls back to kHorz.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int32_t i = 0; i < 5; ++i) {
    if (lower == kProgressTypeNames[i]) return i;
  }
  return kHorz;
}

const char* UIProgress::NameOfType(int32_t type) {
  // An out-of-range type saves as "horz", the same type an unknown name loads as.
  if (type < 0 || type > 4) return kProgressTypeNames[0];
  return kProgressTypeNames[type];
}

void UIProgress::SetProgress(float value) {
  progress = std::clamp(value, 0.0f, 1.0f);
}

void UIProgress::SetColor(float r, float g, float b, float a) {
  UIWidget::SetColor(r, g, b, a);
  // Both part colours follow the base colour, so separate full and empty colours do not survive
  // SetColor.
  fullColor = color;
  emptyColor = color;
}

bool UIProgress::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  const std::string full = script::ReadString(table, "ProgressFull", std::string());
  const std::string empty = script::ReadString(table, "ProgressEmpty", std::string());
  fullColor = color;
  emptyColor = color;
  SetProgress(script::ReadFloat(table, "Progress", 0.0f));
  if (!full.empty()) {
    sprites[kFullSprite].SetImage(full, uv1, uv2, false);
    sprites[kFullSprite].Animate(0.0f);
  }
  if (!empty.empty()) {
    sprites[kEmptySprite].SetImage(empty, uv1, uv2, false);
    sprites[kEmptySprite].Animate(0.0f);
  }
  const std::string typeText = script::ReadString(table, "ProgressType", std::string());
  // ProgressType wins, and HorizProgress is only a fallback in which false means vertical.
  // SaveTypeKeys writes both keys.
  if (!typeText.empty()) {
    progressType = TypeFromName(typeText);
  } else {
    progressType = script::ReadBool(table, "HorizProgress", false) ? kHorz : kVert;
  }
  flipped = script::ReadBool(table, "Flipped", false);
  // FlipFade defaults to Flipped.
  flipFade = script::ReadBool(table, "FlipFade", flipped);
  return true;
}

bool UIProgress::SaveTypeKeys(WriteLua& writer) {
  if (sprites[kEmptySprite].HasImage()) {
    writer.WriteString("ProgressEmpty", sprites[kEmptySprite].name);
  }
  if (sprites[kFullSprite].HasImage()) {
    writer.WriteString("ProgressFull", sprites[kFullSprite].name);
  }
  writer.WriteFloat("Progress", progress);
  writer.WriteInt("HorizProgress", progressType == kHorz ? 1 : 0);
  writer.WriteString("ProgressType", NameOfType(progressType));
  writer.WriteInt("Flipped", flipped ? 1 : 0);
  if (ProgressIsFade(progressType)) writer.WriteInt("FlipFade", flipFade ? 1 : 0);
  return true;
}

bool UIProgress::Tick(float dt) {
  sprites[kFullSprite].Animate(dt);
  sprites[kEmptySprite].Animate(dt);
  UIWidget::Tick(dt);
  return true;
}

bool UIProgress::PaintsAt(const Vec2& point) {
  // A zero alpha on the widget hides everything; a zero alpha on a part skips that part.
  if (!Visible || (color >> 24) == 0) return false;
  // The empty picture over the whole bar, the full one over its filled part.
  if ((emptyColor >> 24) != 0 && sprites[kEmptySprite].OpaqueAt(point, position, size)) return true;
  float p = flipped ? 1.0f - progress : progress;
  Vec2 fillMin = position;
  Vec2 fillMax = position + size;
  if (progressType == kHorz || progressType == kFadeHorz) {
    // Example: progress 0.3 unflipped over a width of 0.4 fills from position.x to position.x +
    // 0.12. fade keeps the whole rectangle.
    fillMax = position + Vec2(p * size.x, size.y);
  } else if (progressType == kVert || progressType == kFadeVert) {
    fillMin = position + Vec2(0.0f, p * size.y);
  }
  const bool inFill =
      point.x >= fillMin.x && point.x <= fillMax.x && point.y >= fillMin.y && point.y <= fillMax.y;
  if ((fullColor >> 24) != 0 && inFill && sprites[kFullSprite].OpaqueAt(point, position, size)) {
    return true;
  }
  // Otherwise only the text can paint the point.
  return text.DrawsAt(point);
}

bool UIProgress::Render(bool force) {
  if (!force) {
    if (!Visible) return false;
    if (manager && manager->GetDragWidget() == this) return false;
  }
  // Flipped mirrors the fill: progress 0.3 fills as 0.7.
  float p = flipped ? 1.0f - progress : progress;
  Vec2 fillMin = position;
  Vec2 fillMax = position;
  if (progressType == kHorz || progressType == kFadeHorz) {
    fillMax = position + Vec2(p * size.x, size.y);
  } else if (progressType == kVert || progressType == kFadeVert) {
    fillMin = position + Vec2(0.0f, p * size.y);
    fillMax = position + size;
  }
  uint32_t full = fullColor;
  if (ProgressIsFade(progressType)) {
    const float q = flipFade ? 1.0f - progress : progress;
    // Example: alpha 255 and q 0.4 give 102; the colour bits are kept.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(full >> 24) * q);
    full = (full & 0x00FFFFFFu) | (alpha << 24);
  }
  UISprite& emptySprite = sprites[kEmptySprite];
  emptySprite.SetRect(position, size, rotation, emptyColor);
  emptySprite.Render();
  UISprite& fullSprite = sprites[kFullSprite];
  fullSprite.SetRect(position, size, rotation, full);
  if (progressType == kFade) {
    fullSprite.Render();
  } else if (fillMax.x - fillMin.x > 0.0f && fillMax.y - fillMin.y > 0.0f) {
    if (p >= 1.0f) {
      fullSprite.Render();
    } else {
      ProgressSnapOff noSnap;
      fullSprite.RenderClipped(fillMin, fillMax);
    }
  }
  text.Render();
  // Children are drawn after the text, with force false.
  for (size_t i = 0; i < Size(); ++i) At(i)->Render(false);
  return true;
}

UIWidget* UIProgress::Clone() {
  auto* copy = new UIProgress(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  // The progress fields are copied after the base state.
  copy->progressType = progressType;
  copy->progress = progress;
  copy->fullColor = fullColor;
  copy->emptyColor = emptyColor;
  copy->flipped = flipped;
  copy->flipFade = flipFade;
  return copy;
}

}  // namespace ui
