// The choose-pet ring: every pet of the pet table as a live pet in the radial items of the
// panel "choose_pet_radialmenu", two arrows to page through them, the selected pet shown large
// with its name, and the choose button that hands the selected pet to the chosen-callback.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class UIWidget;
}

namespace pet {

class Pet;
class PetWidget;

class ChoosePetMenu {
 public:
  static constexpr const char* kPanelFile = "ui/choose_pet_radialmenu.ui";
  static constexpr const char* kPanelName = "choose_pet_radialmenu";
  using ChosenCallback = void (*)(Pet* pet, void* user);

  static ChoosePetMenu& Instance();
  // Deletes the menu and its pets (tests); the panel stays with the UI manager.
  static void ResetInstance();

  ChoosePetMenu();
  virtual ~ChoosePetMenu();
  ChoosePetMenu(const ChoosePetMenu&) = delete;
  ChoosePetMenu& operator=(const ChoosePetMenu&) = delete;

  virtual void Setup();
  virtual void Tick(float dt);
  virtual void Reserved() {}
  virtual void RequestClose() { closeRequest_ = true; }
  virtual void SelectItem(int32_t eventId, ui::UIWidget* widget);
  virtual void Choose(int32_t eventId, ui::UIWidget* widget);
  virtual void ScrollRight(int32_t eventId, ui::UIWidget* widget);
  virtual void ScrollLeft(int32_t eventId, ui::UIWidget* widget);

  void Show();
  void Refresh();

  const std::vector<PetWidget*>& GetItemWidgets() const { return items_; }
  const std::vector<std::unique_ptr<Pet>>& GetPets() const { return pets_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  PetWidget* GetChosenWidget() const { return chosen_; }
  int32_t GetScroll() const { return scroll_; }
  bool IsCloseRequested() const { return closeRequest_; }

  ChosenCallback chosenCallback = nullptr;
  void* userWord = nullptr;

 private:
  void ClearPets();
  void ForgetWidgets();
  static void OnWidgetGone(ui::UIWidget* widget, void* user);

  std::vector<PetWidget*> items_;
  std::vector<std::unique_ptr<Pet>> pets_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* arrowLeft_ = nullptr;
  ui::UIWidget* arrowRight_ = nullptr;
  ui::UIWidget* chooseButton_ = nullptr;
  PetWidget* chosen_ = nullptr;
  int32_t scroll_ = 0;
  bool closeRequest_ = false;
  float itemScale_ = 0.5f;
};

}  // namespace pet
