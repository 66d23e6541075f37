/*
 * Runs the choose-pet radial menu as a lazily created singleton. Show loads and wires the panel on
 * first use, creates one live pet per pet-table record and fills the radial slots through Refresh.
 * The arrows move scroll_ and refresh, SelectItem puts a slot's pet into the large view, and
 * Choose gives that pet to chosenCallback and asks for a close. Tick updates the owned pets while
 * the panel is visible and carries out a pending close by dropping the pets and hiding the panel.
 * OnWidgetGone clears every stored widget pointer the UI manager destroys.
 */
#include "game/pet/pet_choose_menu.h"

#include <algorithm>
#include <string>

#include "core/file_system.h"
#include "core/string_util.h"
#include "game/pet/pet.h"
#include "game/pet/pet_tables.h"
#include "game/pet/pet_widget.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace pet {

namespace {

std::unique_ptr<ChoosePetMenu>& ChooseMenuSlot() {
  static std::unique_ptr<ChoosePetMenu> slot;
  return slot;
}

ui::UIWidget* LoadChoosePanel(const char* file) {
  vfs::FileData data;
  if (!vfs::FileSystem::Instance().Open(file, data)) return nullptr;
  return ui::UIManager::Instance().LoadPanel(data);
}

}  // namespace

ChoosePetMenu& ChoosePetMenu::Instance() {
  std::unique_ptr<ChoosePetMenu>& slot = ChooseMenuSlot();
  if (!slot) slot = std::make_unique<ChoosePetMenu>();
  return *slot;
}

void ChoosePetMenu::ResetInstance() {
  ChooseMenuSlot().reset();
}

ChoosePetMenu::ChoosePetMenu() {
  // Registering here means any menu widget the manager destroys is removed from this object's
  // pointers before later calls use it.
  ui::UIManager::Instance().widgetDestroyed.Register(this, &ChoosePetMenu::OnWidgetGone, this);
}

ChoosePetMenu::~ChoosePetMenu() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
  // The widgets outlive the menu: none may keep a pet that goes with it.
  ForgetWidgets();
}

void ChoosePetMenu::OnWidgetGone(ui::UIWidget* widget, void* user) {
  auto* menu = static_cast<ChoosePetMenu*>(user);
  // Each of the four stored widget pointers is compared with the destroyed widget and set to null
  // if it matches.
  for (ui::UIWidget** slot : {&menu->panel_, &menu->arrowLeft_, &menu->arrowRight_,
                              &menu->chooseButton_}) {
    if (*slot == widget) *slot = nullptr;
  }
  if (menu->chosen_ == widget) menu->chosen_ = nullptr;
  auto& items = menu->items_;
  items.erase(std::remove(items.begin(), items.end(), widget), items.end());
}

void ChoosePetMenu::Setup() {
  // Setup loads the panel from kPanelFile into panel_. If the load fails, nothing is wired, and
  // Show then returns early.
  panel_ = LoadChoosePanel(kPanelFile);
  if (!panel_) return;
  ui::UIManager::Instance().BringToFront(panel_);
  // The panel stays hidden until Show makes it visible, which is also when the pets are created.
  panel_->SetVisible(false);
  arrowLeft_ = panel_->FindByName("arrow_left");
  arrowRight_ = panel_->FindByName("arrow_right");
  chooseButton_ = panel_->FindByName("choose_button");
  if (arrowLeft_) {
    arrowLeft_->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&ChoosePetMenu::ScrollLeft>(this));
  }
  if (arrowRight_) {
    arrowRight_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&ChoosePetMenu::ScrollRight>(this));
  }
  if (chooseButton_) {
    chooseButton_->SetEventDelegate(ui::kEventLmbRelease,
                                    ui::EventDelegate::Make<&ChoosePetMenu::Choose>(this));
  }
  items_.clear();
  // Slots are read as radial_item1, radial_item2 and so on, stopping at the first missing number.
  // With a gap at 3, items 4 and above are not used.
  for (int n = 1;; ++n) {
    ui::UIWidget* item = panel_->FindByName("radial_item" + std::to_string(n));
    if (!item) break;
    auto* view = new PetWidget(item, "PetWidget");
    view->SetScale(itemScale_);
    view->SetSize(item->size);
    item->AddChild(view);
    // The delegate sits on the slot, not on the view. SelectItem therefore receives the slot and
    // finds its child named "PetWidget".
    item->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&ChoosePetMenu::SelectItem>(this));
    items_.push_back(view);
  }
  if (ui::UIWidget* holder = panel_->FindByName("choosed_pet")) {
    auto* view = new PetWidget(holder, "ChosenPetWidget");
    view->SetSize(holder->size);
    holder->AddChild(view);
    chosen_ = view;
  }
}

void ChoosePetMenu::Show() {
  if (!panel_) {
    panel_ = ui::UIManager::Instance().FindPanel(kPanelName);
    Setup();
  }
  if (!panel_) return;
  ui::UIManager::Instance().BringToFront(panel_);
  // An already visible panel returns here, so calling Show again does not create a second set of
  // pets.
  if (panel_->Visible) return;
  panel_->SetVisible(true);
  // The table keeps no file order: its own order serves.
  for (auto& kv : PetData::Instance().Records()) {
    PetInfo* record = kv.second.get();
    if (!record) continue;
    // A record whose name or class is unknown gives no pet and is skipped.
    std::unique_ptr<Pet> made = CreatePet(record->Name);
    if (!made) continue;
    made->SetMode(1);
    pets_.push_back(std::move(made));
  }
  Refresh();
}

void ChoosePetMenu::Refresh() {
  // A slot without a pet and an arrow with nowhere to go are not drawn: a button that
  // does nothing when clicked is not offered.
  for (size_t i = 0; i < items_.size(); ++i) {
    // Example with 5 pets, 3 slots and scroll 1: the slots show pets 1, 2 and 3, canLeft is true,
    // and canRight is true because 5-1=4>3. At scroll 2, 5-2=3 is not greater than 3, so the right
    // arrow hides.
    const size_t index = static_cast<size_t>(scroll_) + i;
    const bool filled = index < pets_.size();
    items_[i]->SetPet(filled ? pets_[index].get() : nullptr);
    if (ui::UIWidget* slot = items_[i]->parent) {
      slot->SetVisible(filled);
      slot->SetActive(filled);
    }
  }
  const bool canLeft = scroll_ > 0;
  const bool canRight =
      static_cast<int64_t>(pets_.size()) - scroll_ > static_cast<int64_t>(items_.size());
  if (arrowLeft_) {
    arrowLeft_->SetActive(canLeft);
    arrowLeft_->SetVisible(canLeft);
  }
  if (arrowRight_) {
    arrowRight_->SetActive(canRight);
    arrowRight_->SetVisible(canRight);
  }
  if (chooseButton_) chooseButton_->SetVisible(chosen_ && chosen_->GetPet());
}

void ChoosePetMenu::ScrollLeft(int32_t, ui::UIWidget*) {
  // The scroll functions have no bounds of their own. Refresh hides and deactivates an arrow once
  // scrolling that way would leave the list.
  --scroll_;
  Refresh();
}

void ChoosePetMenu::ScrollRight(int32_t, ui::UIWidget*) {
  ++scroll_;
  Refresh();
}

void ChoosePetMenu::SelectItem(int32_t, ui::UIWidget* widget) {
  auto* view = widget ? dynamic_cast<PetWidget*>(widget->FindByName("PetWidget")) : nullptr;
  // The large view gets the same pet pointer that pets_ owns, not a copy.
  if (view && view->GetPet() && chosen_) {
    chosen_->SetPet(view->GetPet());
    if (ui::UIWidget* name = panel_ ? panel_->FindByName("petname_txt") : nullptr) {
      PetInfo* info = view->GetPet()->GetInfo();
      name->SetText(info ? info->Name : std::string());
    }
  }
  Refresh();
}

void ChoosePetMenu::Choose(int32_t, ui::UIWidget*) {
  if (!chosen_) return;
  Pet* pet = chosen_->GetPet();
  // The chosen pet now belongs to whoever the callback gives it to.
  for (std::unique_ptr<Pet>& owned : pets_) {
    // release leaves a null entry in pets_. Tick skips it, and ClearPets discards it without
    // deleting the handed-over pet.
    if (owned.get() == pet) (void)owned.release();
  }
  if (chosenCallback) chosenCallback(pet, userWord);
  // Only a request is set here. The panel hides and the remaining pets are deleted on the next
  // Tick.
  RequestClose();
}

void ChoosePetMenu::ForgetWidgets() {
  // Views are cleared before pets_ is emptied, so no view still points to a deleted pet.
  for (PetWidget* view : items_) view->SetPet(nullptr);
  if (chosen_) chosen_->SetPet(nullptr);
}

void ChoosePetMenu::ClearPets() {
  ForgetWidgets();
  pets_.clear();
}

void ChoosePetMenu::Tick(float dt) {
  // A pending close is handled before any update, so no pet is updated on the tick that closes the
  // menu.
  if (closeRequest_) {
    ClearPets();
    if (panel_) panel_->SetVisible(false);
    closeRequest_ = false;
    return;
  }
  if (!panel_ || !panel_->Visible) return;
  for (std::unique_ptr<Pet>& owned : pets_) {
    if (owned) owned->Update(dt);
  }
}

}  // namespace pet
