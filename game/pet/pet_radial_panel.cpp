/*
 * Drives a pet's helper radial panel. The user sets the pet with SetPet, then attaches a panel
 * widget with SetPanel. Setup finds and wires the panel's parts, CollectMenus gathers the distinct
 * Menu names of the action table, and Refresh labels the radial items from the current list. In
 * menu mode, pressing an item switches to that menu's actions through the pet's
 * CollectMenuActions, pressing an action runs it on the pet, and Back returns to the menus. Open
 * and Close slide the panel with UIMover, and Tick hides it after a requested close once the
 * movers have finished.
 */
#include "game/pet/pet_radial_panel.h"

#include "game/pet/pet.h"
#include "game/pet/pet_widget.h"
#include "ui/mouse_device.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace pet {

namespace {

constexpr const char* kPetHelperWidget = "__UI_PET_HELPER";
constexpr const char* kEmptyRadialImage = "ui_pc_001";

void BindPetPanelButton(ui::UIWidget* widget, const ui::EventDelegate& callback) {
  if (widget) widget->SetEventDelegate(ui::kEventLmbRelease, callback);
}

}  // namespace

PetHelperPanel::PetHelperPanel() = default;

PetHelperPanel::~PetHelperPanel() {
  ClearLists();
  items_.clear();
}

void PetHelperPanel::SetPet(Pet* owner) {
  pet_ = owner;
  // Because the panel pointer is dropped here, SetPanel has to be called after SetPet, not before.
  panel_ = nullptr;
}

void PetHelperPanel::ClearLists() {
  menuOrder_.clear();
  menuNames_.Clear();
  actions_.clear();
}

void PetHelperPanel::Tick(float) {
  // Waiting until HasMovers is false lets the closing slide finish before the panel is hidden and
  // the lists are emptied.
  if (!closeRequest_ || !panel_ || panel_->HasMovers()) return;
  closeRequest_ = false;
  ClearLists();
  panel_->SetVisible(false);
}

void PetHelperPanel::CollectMenus() {
  if (!panel_) return;
  for (PetActionInfo* record : PetActionData::Instance().Ordered()) {
    // Only the first record of each menu name adds an entry, so menus keep table order. A second
    // CollectMenus call adds nothing new. menuNames_ owns the texts, and menuOrder_ points into
    // them.
    if (record->Menu.empty() || menuNames_.Find(record->Menu)) continue;
    auto text = std::make_unique<std::string>(record->Menu);
    menuOrder_.push_back(text.get());
    menuNames_.Add(record->Menu, std::move(text));
  }
}

void PetHelperPanel::SetMenu(const std::string& name) {
  if (!panel_) return;
  actions_.clear();
  // An empty menu name, or no pet, leaves the action list empty.
  if (pet_ && !name.empty()) pet_->CollectMenuActions(name, actions_);
}

void PetHelperPanel::Setup() {
  if (!panel_) return;
  ui::UIWidget* existing = panel_->FindByName(kPetHelperWidget);
  // An existing widget with this name is reused. If it is not a PetWidget, the cast gives null and
  // neither the pet nor the button is bound.
  auto* view = dynamic_cast<PetWidget*>(existing);
  if (!existing) {
    ui::UIWidget* background = panel_->FindByName("pet_bg");
    // The view goes under "pet_bg" and copies its position and size when that widget exists.
    // Otherwise it goes under the panel itself.
    ui::UIWidget* holder = background ? background : panel_;
    view = new PetWidget(holder, kPetHelperWidget);
    view->manager = holder->manager;
    if (background) {
      view->position = background->position;
      view->size = background->size;
    }
    // A refused child is deleted by the parent.
    if (!holder->AddChild(view)) view = nullptr;
  }
  if (view) {
    view->SetPet(pet_);
    BindPetPanelButton(view, ui::EventDelegate::Make<&PetHelperPanel::OnPetPressed>(this));
  }
  if (ui::UIWidget* name = panel_->FindByName("petname_txt")) {
    if (pet_ && pet_->GetInfo()) name->SetText(pet_->GetInfo()->Name);
  }
  arrowLeft_ = panel_->FindByName("arrow_left");
  arrowRight_ = panel_->FindByName("arrow_right");
  backButton_ = panel_->FindByName("back_button");
  BindPetPanelButton(arrowLeft_, ui::EventDelegate::Make<&PetHelperPanel::ScrollLeft>(this));
  BindPetPanelButton(arrowRight_, ui::EventDelegate::Make<&PetHelperPanel::ScrollRight>(this));
  BindPetPanelButton(panel_->FindByName("radial_exit"),
                     ui::EventDelegate::Make<&PetHelperPanel::OnExit>(this));
  BindPetPanelButton(backButton_, ui::EventDelegate::Make<&PetHelperPanel::OnBack>(this));
  // Items are collected only on the first Setup. A later Setup rebinds the other buttons but keeps
  // the same item widgets.
  if (items_.empty()) {
    for (int n = 1;; ++n) {
      ui::UIWidget* widget = panel_->FindByNameF("radial_item%d", n);
      if (!widget) break;
      auto item = std::make_unique<Item>();
      item->widget = widget;
      BindPetPanelButton(widget, ui::EventDelegate::Make<&PetHelperPanel::OnItemPressed>(this));
      items_.push_back(std::move(item));
    }
  }
}

std::string PetHelperPanel::EntryName(size_t index) const {
  // The index has to be below ListSize for the current mode; Refresh and OnItemPressed check this
  // first.
  if (menuList_) return *menuOrder_[index];
  return actions_[index]->Name;
}

void PetHelperPanel::Refresh() {
  if (!panel_) return;
  const size_t count = ListSize();
  for (size_t i = 0; i < items_.size(); ++i) {
    ui::UIWidget* widget = items_[i]->widget;
    if (!widget) continue;
    // Example with 7 menus, 5 items and scroll 2: the items show entries 2 to 6, and the right
    // arrow is inactive because 7-2=5 is not greater than 5. At scroll 0 it is active, since 7>5.
    const int64_t index = static_cast<int64_t>(scroll_) + static_cast<int64_t>(i);
    if (index >= 0 && static_cast<size_t>(index) < count) {
      const std::string name = EntryName(static_cast<size_t>(index));
      widget->SetActive(true);
      // Icons are named from the entry. For example, the menu "Food" uses "icon_Food_off" and
      // "icon_Food_on".
      widget->SetStateImage(ui::UIWidget::kStateOff, "icon_" + name + "_off");
      widget->SetStateImage(ui::UIWidget::kStateOver, "icon_" + name + "_on");
    } else {
      widget->SetActive(false);
      widget->SetStateImage(ui::UIWidget::kStateOff, kEmptyRadialImage);
      widget->SetStateImage(ui::UIWidget::kStateOver, kEmptyRadialImage);
    }
  }
  if (arrowLeft_) arrowLeft_->SetActive(scroll_ != 0);
  if (arrowRight_) {
    arrowRight_->SetActive(static_cast<int64_t>(count) - scroll_ >
                           static_cast<int64_t>(items_.size()));
  }
  if (backButton_) backButton_->SetVisible(!menuList_);
}

void PetHelperPanel::OnItemPressed(int32_t, ui::UIWidget* widget) {
  if (!panel_) return;
  size_t i = 0;
  while (i < items_.size() && items_[i]->widget != widget) ++i;
  if (i == items_.size()) return;
  const int64_t index = static_cast<int64_t>(scroll_) + static_cast<int64_t>(i);
  if (menuList_) {
    // Menu mode ends before the index is checked, and scroll_ is kept. The action list therefore
    // starts at the offset the menu list had.
    menuList_ = false;
    if (index >= 0 && static_cast<size_t>(index) < menuOrder_.size()) {
      const std::string menu = *menuOrder_[static_cast<size_t>(index)];
      SetMenu(menu);
    }
    Refresh();
    return;
  }
  if (pet_ && index >= 0 && static_cast<size_t>(index) < actions_.size()) {
    // The action is made with no callback and with toggle set.
    pet_->MakeAction(actions_[static_cast<size_t>(index)]->Name, nullptr, nullptr, true);
  }
}

void PetHelperPanel::OnPetPressed(int32_t, ui::UIWidget*) {
  if (!panel_ || !pet_) return;
  // Clothing is taken off at the current mouse position, whichever part of the view was clicked.
  pet_->TakeOffAt(input::MouseDevice::Instance().position);
}

void PetHelperPanel::ScrollLeft(int32_t, ui::UIWidget*) {
  if (!panel_) return;
  --scroll_;
  Refresh();
}

void PetHelperPanel::ScrollRight(int32_t, ui::UIWidget*) {
  if (!panel_) return;
  ++scroll_;
  Refresh();
}

void PetHelperPanel::OnBack(int32_t, ui::UIWidget*) {
  if (!panel_) return;
  menuList_ = true;
  // Going back resets the scroll, so the menu list starts again at its first entry.
  scroll_ = 0;
  Refresh();
}

void PetHelperPanel::OnExit(int32_t, ui::UIWidget*) {
  if (!panel_) return;
  // The request flag is set before the slide starts, so Tick hides the panel once the move has
  // finished.
  closeRequest_ = true;
  Close();
}

void PetHelperPanel::Open() {
  if (!panel_) return;
  // The positions place the panel's corner. For example, with size (0.4,0.3), half is (0.2,0.15),
  // outside is (1.2,1.15) and centred is (0.3,0.35), which puts the panel's centre at (0.5,0.5).
  const Vec2 half = panel_->size * 0.5f;
  const Vec2 outside = Vec2(1.0f, 1.0f) + half;
  const Vec2 centred = Vec2(0.5f, 0.5f) - half;
  panel_->SetVisible(true);
  panel_->SetPos(outside);
  ui::UIMover::AddMove(panel_, 0.0f, 0.5f, outside, centred);
}

void PetHelperPanel::Close() {
  if (!panel_) return;
  const Vec2 half = panel_->size * 0.5f;
  const Vec2 outside = Vec2(1.0f, 1.0f) + half;
  const Vec2 centred = Vec2(0.5f, 0.5f) - half;
  // The panel snaps to the centre before sliding out, whatever position it had.
  panel_->SetPos(centred);
  ui::UIMover::AddMove(panel_, 0.0f, 0.5f, centred, outside);
}

}  // namespace pet
