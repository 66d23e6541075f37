// A widget that draws a pet at the centre of its parent. The pet is not owned.
#pragma once

#include <string>

#include "ui/ui_widget.h"

namespace pet {

class Pet;

class PetWidget : public ui::UIWidget {
 public:
  static constexpr float kDefaultScale = 1.4f;
  // The widget type name of panel files.
  static constexpr const char* kTypeName = "pet";

  PetWidget(ui::UIWidget* parentWidget, const std::string& widgetName);
  ~PetWidget() override;

  bool Render(bool force) override;

  void SetPet(Pet* shown) { pet = shown; }
  Pet* GetPet() const { return pet; }
  void SetScale(float s) { scale = s; }
  float GetScale() const { return scale; }

  Pet* pet = nullptr;
  float scale = kDefaultScale;
};

// Makes panel files able to hold pet widgets ("Type = "pet"").
void RegisterPetWidgetType();

}  // namespace pet
