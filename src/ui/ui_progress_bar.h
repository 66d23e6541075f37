// A bar showing a fraction 0..1: an "empty" picture over the whole rectangle and a "full"
// picture over the filled part, clipped along one axis or faded in by alpha.
#pragma once

#include <cstdint>

#include "ui/ui_widget.h"

namespace ui {

class UIProgress : public UIWidget {
 public:
  enum ProgressType : int32_t {
    kHorz = 0,
    kVert = 1,
    kFade = 2,
    kFadeHorz = 3,
    kFadeVert = 4,
  };
  // The state sprites that hold the two pictures.
  static constexpr int32_t kFullSprite = 3;
  static constexpr int32_t kEmptySprite = 4;

  UIProgress(UIWidget* parentWidget, const std::string& widgetName);

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool PaintsAt(const Vec2& point) override;
  void SetColor(float r, float g, float b, float a) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // Clamped to 0..1.
  void SetProgress(float value);
  float GetProgress() const { return progress; }

  // "horz" for an unknown name.
  static int32_t TypeFromName(const std::string& typeName);
  static const char* NameOfType(int32_t type);

  int32_t progressType = kHorz;
  float progress = 0.0f;
  bool flipped = false;
  bool flipFade = false;
  uint32_t fullColor = 0xFFFFFFFF;
  uint32_t emptyColor = 0xFFFFFFFF;
};

}  // namespace ui
