/*
 * Runs one particle system inside a widget's rectangle. Load reads the file name and ForceOnTop,
 * and Tick emits particles over the current rectangle and advances them. The system is drawn in
 * Render beneath the children, or with ForceOnTop in RenderOverlay above them. The widget owns the
 * system and SetPartsys swaps it.
 */
#include "ui/ui_particle_widget.h"

#include "core/log.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/app_services.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget_clone.h"

namespace ui {

UIPart2DWidget::UIPart2DWidget(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypePart2D;
}

bool UIPart2DWidget::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIPart2DWidget::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  ForceOnTop = script::ReadBool(table, "ForceOnTop", false);
  SetPartsys(script::ReadString(table, "Partsys", std::string()));
  return true;
}

void UIPart2DWidget::SetPartsys(const std::string& fileName) {
  // The same file again keeps the running system and its particles.
  if (system_ && system_->GetFileName() == fileName) {
    VLOG(MSG_WARNING, "Trying to re-set the file. Reset instead?");
    return;
  }
  // The old system is dropped before the new one loads, so an empty name or no AppServices leaves
  // none.
  system_.reset();
  if (fileName.empty()) return;
  if (AppServices* services = AppServices::Get()) system_ = services->LoadWidgetParticles(fileName);
}

bool UIPart2DWidget::Tick(float dt) {
  // The system runs whatever the base answers: hidden particles keep moving.
  UIWidget::Tick(dt);
  if (system_) {
    system_->EmitAlong(dt, position, size);
    system_->Tick(dt);
  }
  return true;
}

void UIPart2DWidget::DrawSystem() {
  if (system_ && manager && manager->camera) system_->Render();
}

// force is ignored: an inactive or hidden widget never draws.
bool UIPart2DWidget::Render(bool /*force*/) {
  if (!Visible || !Active) return false;
  if (!ForceOnTop) DrawSystem();
  for (size_t i = 0; i < Size(); ++i) At(i)->Render(false);
  return true;
}

void UIPart2DWidget::RenderOverlay() {
  if (ForceOnTop && Visible && Active) DrawSystem();
  UIWidget::RenderOverlay();
}

UIWidget* UIPart2DWidget::Clone() {
  // Only the base state is copied, so the copy starts with no system.
  auto* copy = new UIPart2DWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  return copy;
}

bool UIPart2DWidget::SaveTypeKeys(WriteLua& writer) {
  // ForceOnTop is only written together with a system.
  if (system_) {
    writer.WriteString("Partsys", system_->GetFileName());
    writer.WriteInt("ForceOnTop", ForceOnTop ? 1 : 0);
  }
  return true;
}

}  // namespace ui
