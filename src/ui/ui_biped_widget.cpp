/*
 * Shows a bone-animated biped inside the widget's rectangle. Load reads the biped keys and then
 * calls SetBiped. Tick advances the animation and flags a new layout when the position or size
 * differs from the last layout. Render runs Layout before drawing, so the scale and anchor are
 * worked out once per change and not every frame. Clone and SaveTypeKeys carry the same four keys.
 */
#include "ui/ui_biped_widget.h"

#include <algorithm>

#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_widget_clone.h"

namespace ui {

UIBipedWidget::UIBipedWidget(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeBiped;
}

bool UIBipedWidget::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  const std::string animation = script::ReadString(table, "Biped", std::string());
  BipedOffset = script::ReadVec2(table, "BipedOffset", Vec2(0.0f, 0.0f));
  BipedScale = script::ReadFloat(table, "BipedScale", 1.0f);
  CenterBiped = script::ReadInt(table, "CenterBiped", 0) != 0;
  SetBiped(animation);
  return true;
}

void UIBipedWidget::SetBiped(const std::string& animationName) {
  if (animationName.empty()) {
    biped->Clear();
    return;
  }
  biped->SetAnimation(animationName, false);
  biped->LoadImages();
}

bool UIBipedWidget::Tick(float dt) {
  if (!UIWidget::Tick(dt)) return false;
  biped->Update(dt);
  // The rectangle is compared with the one recorded by the last Layout, so a move or a resize on
  // its own flags a new layout.
  if (!layoutPending && (position.x != laidOutPos.x || position.y != laidOutPos.y ||
                         size.x != laidOutSize.x || size.y != laidOutSize.y)) {
    layoutPending = true;
  }
  return true;
}

bool UIBipedWidget::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  if (layoutPending) Layout();
  biped->Render(BipedOffset);
  return true;
}

Vec2 UIBipedWidget::MeasureBiped() {
  Vec2 extentMin(0.0f, 0.0f);
  Vec2 extentMax(0.0f, 0.0f);
  biped->GetExtents(extentMin, extentMax);
  Vec2 boundsMin(0.0f, 0.0f);
  Vec2 boundsMax(0.0f, 0.0f);
  biped->CalcBounds(boundsMin, boundsMax);
  return Vec2(std::max(extentMax.x - extentMin.x, boundsMax.x - boundsMin.x),
              std::max(extentMax.y - extentMin.y, boundsMax.y - boundsMin.y));
}

void UIBipedWidget::Layout() {
  const float w = size.x;
  const float h = size.y;
  if (BipedScale > 0.0f) {
    biped->scale = BipedScale;
  } else {
    biped->scale = 1.0f;
    if (w > 0.0f && h > 0.0f) {
      // The largest scale at which the biped fits inside the widget on both axes.
      const Vec2 natural = MeasureBiped();
      float fit = 0.0f;
      if (natural.x > 0.0f) fit = w / natural.x;
      if (natural.y > 0.0f) fit = fit > 0.0f ? std::min(fit, h / natural.y) : h / natural.y;
      if (fit > 0.0f) biped->scale = fit;
    }
  }
  bool anchored = true;
  // The default anchor is the middle of the bottom edge. With CenterBiped the biped's height is
  // taken at its new scale: h = 200 and a biped 100 high give y = (200 + 100) / 2 = 150.
  Vec2 anchor(w * 0.5f, h);
  if (CenterBiped) {
    if (w > 0.0f && h > 0.0f) {
      const float hb = MeasureBiped().y;
      anchor = Vec2(w * 0.5f, (h + hb) * 0.5f);
    } else {
      // With an empty rectangle and CenterBiped set, the biped keeps its previous position.
      anchored = false;
    }
  }
  if (anchored) biped->position = position + anchor;
  laidOutPos = position;
  laidOutSize = size;
  layoutPending = false;
}

UIWidget* UIBipedWidget::Clone() {
  auto* copy = new UIBipedWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  copy->BipedOffset = BipedOffset;
  copy->BipedScale = BipedScale;
  copy->CenterBiped = CenterBiped;
  // The fields are copied before SetBiped, and the animation is loaded by name into the copy's own
  // instance.
  copy->SetBiped(biped->GetAnimationName());
  return copy;
}

bool UIBipedWidget::SaveTypeKeys(WriteLua& writer) {
  writer.WriteString("Biped", biped->GetAnimationName());
  writer.WriteVec2("BipedOffset", BipedOffset);
  writer.WriteFloat("BipedScale", BipedScale);
  writer.WriteInt("CenterBiped", CenterBiped ? 1 : 0);
  return true;
}

}  // namespace ui
