/*
 * Builds and drives two popups, each a singleton created on first use: the pet menu and a small
 * prompt with a text, an icon and OK. Setup registers the pet menu popup and puts a pet view
 * inside its background. It collects the radial buttons into rings by widget name and fills each
 * ring's slots, in table order, with the pet actions that share a Menu name. Show binds a pet and
 * calls Refresh, which sets labels, captions and locked images, then opens the popup. Tick, called
 * back with the menu pointer as its user word, advances that pet. OnWidgetGone nulls any cached
 * widget the UI manager destroys, so later code checks each pointer for null.
 */
#include "game/shop/cuc_pet_menu_ui.h"

#include <algorithm>
#include <memory>

#include "core/game_clock.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/pet/pet.h"
#include "game/pet/pet_tables.h"
#include "game/pet/pet_widget.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// The function-local unique_ptr owns the menu: Instance creates it on first use and ResetInstance
// destroys it.
std::unique_ptr<CucPetMenuUI>& PetMenuSlot() {
  static std::unique_ptr<CucPetMenuUI> slot;
  return slot;
}

std::unique_ptr<CucPromptIconUI>& PromptIconSlot() {
  static std::unique_ptr<CucPromptIconUI> slot;
  return slot;
}

// Image state 0 gets the off image and states 1 and 2 the on image; a locked button passes the
// same image for both.
void PetMenuStateImages(ui::UIWidget* button, const std::string& off, const std::string& on) {
  button->SetStateImage(0, off);
  button->SetStateImage(1, on);
  button->SetStateImage(2, on);
}

}  // namespace

// --- CucPetMenuUI -----------------------------------------------------------------------------

CucPetMenuUI& CucPetMenuUI::Instance() {
  std::unique_ptr<CucPetMenuUI>& slot = PetMenuSlot();
  if (!slot) slot = std::make_unique<CucPetMenuUI>();
  return *slot;
}

void CucPetMenuUI::ResetInstance() {
  PetMenuSlot().reset();
}

// Registration comes before Setup, so every widget pointer Setup caches is already covered by
// OnWidgetGone.
CucPetMenuUI::CucPetMenuUI() {
  ui::UIManager::Instance().widgetDestroyed.Register(this, &CucPetMenuUI::OnWidgetGone, this);
  Setup();
}

// Unregistering first keeps the destroyed-widget callback from reaching a menu being torn down.
CucPetMenuUI::~CucPetMenuUI() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
  if (pet::PetWidget* view = GetPetWidget()) view->SetPet(nullptr);
}

// The user word is the menu pointer given at registration; widgets are matched by pointer only.
void CucPetMenuUI::OnWidgetGone(ui::UIWidget* widget, void* user) {
  auto* menu = static_cast<CucPetMenuUI*>(user);
  for (ui::UIWidget** slot : {&menu->petWidget_, &menu->root_, &menu->exitButton_}) {
    if (*slot == widget) *slot = nullptr;
  }
  for (Group& group : menu->groups_) {
    for (Slot& slot : group.slots) {
      if (slot.button == widget) slot.button = nullptr;
    }
  }
}

// The cast holds because petWidget_ is only ever set to the PetWidget made in Setup, or nulled.
pet::PetWidget* CucPetMenuUI::GetPetWidget() const {
  return static_cast<pet::PetWidget*>(petWidget_);
}

void CucPetMenuUI::Setup() {
  popup_ = hom::HOMPopupManager::Instance().RegisterPopup(
      kPanelFile, &CucPetMenuUI::Tick, nullptr, nullptr, reinterpret_cast<uintptr_t>(this));
  // Without a panel the groups stay empty, so Refresh, OnItemPressed and the label centring do
  // nothing.
  if (!popup_ || !popup_->panel) return;
  root_ = popup_->panel;
  if (ui::UIWidget* background = root_->FindByName("pet_bg")) {
    auto* view = new pet::PetWidget(background, "__UI_PET_HELPER");
    background->AddChild(view);
    view->SetPos(Vec2(0.0f, 0.0f));
    view->SetSize(background->size);
    petWidget_ = view;
  }
  exitButton_ = root_->FindByName("radial_exit");
  if (exitButton_) {
    exitButton_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&CucPetMenuUI::OnExit>(this));
    // Escape closes the menu as its X does (not the pause menu over it).
    popup_->escapeWidget = exitButton_->name;
  }
  // Rings are numbered from 1 while "radial_item<ring>_001" exists; buttons use three digits, e.g.
  // ring 2 button 3 is "radial_item2_003", and each ring ends at its first missing number.
  for (int ring = 1; root_->FindByNameF("radial_item%i_001", ring); ++ring) {
    Group group;
    for (int j = 1;; ++j) {
      ui::UIWidget* button = root_->FindByNameF("radial_item%i_%.3i", ring, j);
      if (!button) break;
      button->SetEventDelegate(ui::kEventLmbRelease,
                               ui::EventDelegate::Make<&CucPetMenuUI::OnItemPressed>(this));
      group.slots.push_back(Slot{button, nullptr});
    }
    groups_.push_back(std::move(group));
  }
  // Distinct Menu names in first-seen order, compared case-insensitively; a name's index is its
  // ring, e.g. menus "Feed", "Groom", "feed" go to rings 0, 1, 0.
  std::vector<std::string> menus;
  for (pet::PetActionInfo* record : pet::PetActionData::Instance().GetRecords()) {
    if (!record || record->Menu.empty() || util::EqualsNoCase(record->Menu, "play")) continue;
    auto known = std::find_if(menus.begin(), menus.end(), [&](const std::string& m) {
      return util::EqualsNoCase(m, record->Menu);
    });
    // The index is taken before push_back, so a new name gets the index it is about to occupy.
    const size_t category = static_cast<size_t>(known - menus.begin());
    if (known == menus.end()) menus.push_back(record->Menu);
    // The extra name stays in menus, so every later record of that category is also logged and
    // skipped.
    if (category >= groups_.size()) {
      VLOG(MSG_ERROR,
           "ERROR!! There are more menu categories than there are widget groupings to fit!!");
      continue;
    }
    Group& group = groups_[category];
    if (group.name.empty()) group.name = record->Menu;
    // Each action takes the first free slot; once a ring is full, further actions of that menu are
    // dropped.
    for (Slot& slot : group.slots) {
      if (slot.action) continue;
      slot.action = record;
      break;
    }
  }
}

void CucPetMenuUI::Show(pet::Pet* pet, float scale) {
  pet_ = pet;
  // A null pet clears pet_ and returns without opening the popup.
  if (!pet) return;
  if (pet::PetWidget* view = GetPetWidget()) {
    view->SetPet(pet);
    view->SetScale(scale);
  }
  if (ui::UIWidget* name = root_ ? root_->FindByName("petname_txt") : nullptr) {
    name->SetText(pet->GetInfo() ? pet->GetInfo()->Name : std::string());
  }
  Refresh();
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
}

void CucPetMenuUI::Hide() {
  if (pet::PetWidget* view = GetPetWidget()) view->SetPet(nullptr);
  pet_ = nullptr;
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}

void CucPetMenuUI::Refresh() {
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  int ring = 0;
  for (Group& group : groups_) {
    ++ring;
    // Each ring says what its buttons are for, each button what it does: icons alone do not.
    if (ui::UIWidget* label = root_ ? root_->FindByNameF("radial_label%i", ring) : nullptr) {
      label->SetVisible(!group.name.empty());
      // The label text is a key, e.g. group "Feed" gives "pet_menu_feed".
      label->SetText(group.name.empty() ? std::string() : "pet_menu_" + util::ToLower(group.name));
    }
    int j = 0;
    for (Slot& slot : group.slots) {
      ++j;
      ui::UIWidget* caption = root_ ? root_->FindByNameF("radial_text%i_%.3i", ring, j) : nullptr;
      if (caption) {
        // A caption hides when its button was destroyed or its slot has no action.
        caption->SetVisible(slot.button && slot.action);
        caption->SetText(slot.action ? "pet_action_" + slot.action->Name : std::string());
      }
      if (!slot.button) continue;
      if (!slot.action) {
        slot.button->SetVisible(false);
        continue;
      }
      slot.button->SetVisible(true);
      const std::string& needs = slot.action->HasKeyword;
      // An empty HasKeyword is always allowed; otherwise a missing store counts as locked.
      const bool allowed = needs.empty() || (store && store->TestKeywords(needs, false));
      if (allowed) {
        PetMenuStateImages(slot.button, "icon_" + slot.action->Name + "_off",
                          "icon_" + slot.action->Name + "_on");
      } else {
        PetMenuStateImages(slot.button, kLockedImage, kLockedImage);
      }
      // A locked button stays visible with the placeholder image but does not react.
      slot.button->SetActive(allowed);
    }
    // Runs after the visibility above is set, since the centring reads Visible.
    CentreLabelOverShownButtons(ring, group);
  }
}

void CucPetMenuUI::CentreLabelOverShownButtons(int ring, const Group& group) {
  // The panel leaves room for a full ring; a ring with fewer actions would have its title
  // stand over empty places.
  ui::UIWidget* label = root_ ? root_->FindByNameF("radial_label%i", ring) : nullptr;
  if (!label) return;
  // Worked case: visible buttons at x=100 and x=300, each 50 wide, give left 100 and right 350; an
  // 80-wide label goes to (100+350-80)/2 = 185.
  float left = 0.0f;
  float right = 0.0f;
  bool any = false;
  for (const Slot& slot : group.slots) {
    if (!slot.button || !slot.button->Visible) continue;
    const float l = slot.button->position.x;
    const float r = l + slot.button->size.x;
    left = any ? std::min(left, l) : l;
    right = any ? std::max(right, r) : r;
    any = true;
  }
  // With no visible button the label keeps its place.
  if (!any) return;
  label->SetScreenPos(Vec2((left + right - label->size.x) * 0.5f, label->position.y));
}

void CucPetMenuUI::OnExit(int32_t, ui::UIWidget*) {
  Hide();
}

// Without a bound pet presses are ignored; an empty slot's button returns without an action.
void CucPetMenuUI::OnItemPressed(int32_t, ui::UIWidget* widget) {
  if (!pet_ || !widget) return;
  for (Group& group : groups_) {
    for (Slot& slot : group.slots) {
      if (slot.button != widget) continue;
      if (slot.action) pet_->MakeAction(slot.action->Name, nullptr, nullptr, true);
      return;
    }
  }
}

void CucPetMenuUI::Tick(gameflow::UIPopup*, uintptr_t user) {
  auto* menu = reinterpret_cast<CucPetMenuUI*>(user);
  // Once Hide has cleared pet_, no pet is advanced.
  if (menu && menu->pet_) menu->pet_->Update(GameClock::Instance().frameTime);
}

// --- CucPromptIconUI --------------------------------------------------------------------------

CucPromptIconUI& CucPromptIconUI::Instance() {
  std::unique_ptr<CucPromptIconUI>& slot = PromptIconSlot();
  if (!slot) slot = std::make_unique<CucPromptIconUI>();
  return *slot;
}

void CucPromptIconUI::ResetInstance() {
  PromptIconSlot().reset();
}

CucPromptIconUI::CucPromptIconUI() {
  // Each pointer is handed to watch_ before it is set.
  for (ui::UIWidget** w : {&root_, &text_, &icon_, &okButton_}) watch_.Watch(w);
  gameflow::UIPopup* popup =
      hom::HOMPopupManager::Instance().RegisterPopup(kPanelFile, nullptr, nullptr, nullptr, 0);
  if (!popup || !popup->panel) return;
  root_ = popup->panel;
  text_ = root_->FindByName("text");
  icon_ = root_->FindByName("icon");
  okButton_ = root_->FindByName("PromptOK");
  if (okButton_) {
    okButton_->SetEventDelegate(ui::kEventLmbRelease,
                                ui::EventDelegate::Make<&CucPromptIconUI::OnOK>(this));
    // Escape presses OK, closing the prompt.
    popup->escapeWidget = okButton_->name;
  }
}

void CucPromptIconUI::OnOK(int32_t, ui::UIWidget*) {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}
