// The pet's own radial panel: a ring of icon buttons listing the pet's action menus, then
// the actions of the chosen menu, a large view of the pet on which a click takes off the
// clothing under the cursor, the pet's name, paging arrows, a back and an exit button.
// Every operation but SetPet and Tick needs a panel widget attached by its user.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "game/pet/pet_tables.h"

namespace ui {
class UIWidget;
}

namespace pet {

class Pet;

class PetHelperPanel {
 public:
  struct Item {
    std::string name;  // always empty
    ui::UIWidget* widget = nullptr;
  };

  PetHelperPanel();
  virtual ~PetHelperPanel();
  PetHelperPanel(const PetHelperPanel&) = delete;
  PetHelperPanel& operator=(const PetHelperPanel&) = delete;

  // Hides the panel once the closing move is over.
  virtual void Tick(float dt);
  virtual void CollectMenus();
  virtual void SetMenu(const std::string& name);
  virtual void Setup();
  virtual void Open();
  virtual void Close();

  // Attaches the pet and forgets any panel widget.
  void SetPet(Pet* owner);
  void SetPanel(ui::UIWidget* widget) { panel_ = widget; }
  void Refresh();

  // Widget events (bound by Setup).
  void OnItemPressed(int32_t eventId, ui::UIWidget* widget);
  void OnPetPressed(int32_t eventId, ui::UIWidget* widget);
  void ScrollLeft(int32_t eventId, ui::UIWidget* widget);
  void ScrollRight(int32_t eventId, ui::UIWidget* widget);
  void OnExit(int32_t eventId, ui::UIWidget* widget);
  void OnBack(int32_t eventId, ui::UIWidget* widget);

  const std::vector<std::unique_ptr<Item>>& Items() const { return items_; }
  const std::vector<std::string*>& MenuNames() const { return menuOrder_; }
  const std::vector<PetActionInfo*>& Actions() const { return actions_; }
  int32_t GetScroll() const { return scroll_; }
  bool IsListingMenus() const { return menuList_; }
  bool IsClosing() const { return closeRequest_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  Pet* GetPet() const { return pet_; }

 private:
  void ClearLists();
  size_t ListSize() const { return menuList_ ? menuOrder_.size() : actions_.size(); }
  std::string EntryName(size_t index) const;

  std::vector<std::unique_ptr<Item>> items_;
  num::NamedSet<std::string*> menuNames_{true};
  std::vector<std::string*> menuOrder_;  // the set's texts in insertion order
  std::vector<PetActionInfo*> actions_;
  int32_t scroll_ = 0;
  bool menuList_ = true;
  bool closeRequest_ = false;
  Pet* pet_ = nullptr;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* arrowLeft_ = nullptr;
  ui::UIWidget* arrowRight_ = nullptr;
  ui::UIWidget* backButton_ = nullptr;
};

}  // namespace pet
