/*
 * Draws the pet, if one is set, at the centre of the parent widget's rectangle after the base
 * widget has rendered, and lets panel files create this widget by its type name.
 */
#include "game/pet/pet_widget.h"

#include "game/pet/pet.h"
#include "ui/ui_manager.h"

namespace pet {

PetWidget::PetWidget(ui::UIWidget* parentWidget, const std::string& widgetName)
    : ui::UIWidget(parentWidget, widgetName) {}

PetWidget::~PetWidget() = default;

bool PetWidget::Render(bool force) {
  if (!ui::UIWidget::Render(force)) return false;
  if (!pet) return true;
  // A widget without a parent centres the pet on itself.
  const ui::UIWidget* frame = parent ? parent : this;
  pet->position = frame->position + frame->size * 0.5f;
  // The pet is drawn at the widget's scale, which is 1.4 unless SetScale changed it.
  pet->Draw(0, scale);
  return true;
}

void RegisterPetWidgetType() {
  ui::UIManager::Instance().RegisterWidgetType(
      PetWidget::kTypeName,
      [](ui::UIWidget* parentWidget) -> ui::UIWidget* { return new PetWidget(parentWidget, ""); });
}

}  // namespace pet
