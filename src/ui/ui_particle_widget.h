// A widget that runs a 2D particle system whose particles are born at random points of its
// rectangle, drawn with the panel or, with ForceOnTop, in the overlay pass above it.
#pragma once

#include <memory>
#include <string>

#include "core/math_vector.h"
#include "ui/ui_widget.h"

namespace ui {

// A loaded particle system as the particle widget runs it. The particle layer sits above
// this one; the application hands these out (AppServices::LoadWidgetParticles).
class UIWidgetParticles {
 public:
  virtual ~UIWidgetParticles() = default;
  // The ".p2d" file it was loaded from.
  virtual const std::string& GetFileName() const = 0;
  // New particles at random points of the rectangle from pos to pos + size.
  virtual void EmitAlong(float dt, const Vec2& pos, const Vec2& size) = 0;
  virtual void Tick(float dt) = 0;
  // In screen space: origin (0, 0), scale 1, offset (0, 0), size factor (1, 1).
  virtual void Render() = 0;
};

class UIPart2DWidget : public UIWidget {
 public:
  UIPart2DWidget(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void RenderOverlay() override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // The same file again only warns; another one replaces the system, an empty name leaves
  // none.
  void SetPartsys(const std::string& fileName);
  UIWidgetParticles* GetSystem() const { return system_.get(); }

  bool ForceOnTop = false;

 private:
  // Only with a camera handed to the manager; the particles are drawn in screen space.
  void DrawSystem();

  std::unique_ptr<UIWidgetParticles> system_;
};

}  // namespace ui
