// The pet's menu popup "pet_menu": the pet drawn large over "pet_bg" and rings of radial
// buttons, one ring per action menu of the pet action table; a button shows its action's icon
// while the profile's keywords allow it and the placeholder otherwise. Beside it the small
// prompt popup "prompt_icon" (a text, an icon and OK).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/cuc_game_state.h"

namespace gameflow {
class UIPopup;
}
namespace pet {
class Pet;
class PetWidget;
struct PetActionInfo;
}  // namespace pet

class CucPetMenuUI {
 public:
  static constexpr const char* kPanelFile = "ui/pet_menu.ui";
  static constexpr const char* kPopupName = "pet_menu";
  static constexpr const char* kLockedImage = "ui_pc_001";

  struct Slot {
    ui::UIWidget* button = nullptr;
    pet::PetActionInfo* action = nullptr;
  };
  struct Group {
    std::string name;
    std::vector<Slot> slots;
  };

  static CucPetMenuUI& Instance();
  static void ResetInstance();

  CucPetMenuUI();
  ~CucPetMenuUI();

  void Show(pet::Pet* pet, float scale);
  void Hide();
  void Refresh();
  // Puts a ring's title over the middle of the buttons it shows.
  void CentreLabelOverShownButtons(int ring, const Group& group);
  void OnExit(int32_t eventId, ui::UIWidget* widget);
  void OnItemPressed(int32_t eventId, ui::UIWidget* widget);
  static void Tick(gameflow::UIPopup* popup, uintptr_t user);

  pet::Pet* GetPet() const { return pet_; }
  pet::PetWidget* GetPetWidget() const;
  const std::vector<Group>& GetGroups() const { return groups_; }
  ui::UIWidget* GetRoot() const { return root_; }

 private:
  void Setup();
  static void OnWidgetGone(ui::UIWidget* widget, void* user);

  gameflow::UIPopup* popup_ = nullptr;
  pet::Pet* pet_ = nullptr;
  ui::UIWidget* petWidget_ = nullptr;
  ui::UIWidget* root_ = nullptr;
  ui::UIWidget* exitButton_ = nullptr;
  std::vector<Group> groups_;
};

class CucPromptIconUI {
 public:
  static constexpr const char* kPanelFile = "ui/prompt_icon.ui";
  static constexpr const char* kPopupName = "prompt_icon";

  static CucPromptIconUI& Instance();
  static void ResetInstance();

  CucPromptIconUI();
  void OnOK(int32_t eventId, ui::UIWidget* widget);

  ui::UIWidget* GetRoot() const { return root_; }
  ui::UIWidget* GetText() const { return text_; }
  ui::UIWidget* GetIcon() const { return icon_; }
  ui::UIWidget* GetOkButton() const { return okButton_; }

 private:
  CucWidgetWatch watch_;
  ui::UIWidget* root_ = nullptr;
  ui::UIWidget* text_ = nullptr;
  ui::UIWidget* icon_ = nullptr;
  ui::UIWidget* okButton_ = nullptr;
};
