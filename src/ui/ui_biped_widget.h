// A widget that shows a skeletal sprite animation fitted into its rectangle: standing on
// the middle of the bottom edge, or centred vertically. The biped is placed again lazily in
// the first draw after the widget moved or was resized.
#pragma once

#include <memory>
#include <string>

#include "ui/biped_instance.h"
#include "ui/ui_widget.h"

namespace ui {

class UIBipedWidget : public UIWidget {
 public:
  UIBipedWidget(UIWidget* parentWidget, const std::string& widgetName);

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // Switches to the animation of the shared set and loads its pictures; an empty name
  // clears the biped.
  void SetBiped(const std::string& animationName);
  // Scale, anchor and position of the biped from the widget's rectangle.
  void Layout();

  std::unique_ptr<bones::BipedInstance> biped = std::make_unique<bones::BipedInstance>();
  Vec2 BipedOffset{0.0f, 0.0f};
  // 0 or less: fitted to the widget at each layout.
  float BipedScale = 1.0f;
  bool CenterBiped = false;
  Vec2 laidOutSize{0.0f, 0.0f};
  Vec2 laidOutPos{0.0f, 0.0f};
  // Callers that switch the animation set it so the next draw places the biped again.
  bool layoutPending = true;

 private:
  // The biped's size at its present scale: on each axis the larger of the stored extents
  // and the current frame's bounds.
  Vec2 MeasureBiped();
};

}  // namespace ui
