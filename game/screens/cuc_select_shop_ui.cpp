/*
 * Builds, on first use, the shop-selection popup from its panel file and binds up to three
 * buttons, in order, to the shop table's first records. Show greys out and disables shops whose
 * Unlock keywords the profile lacks, and opens the popup only when two or more shops are open,
 * going straight to a single open shop. GoToShop sends a profile with neither a pet nor a seen
 * opening story to that story, then tries a pending story, and only then enters the shop state. In
 * both story cases the chosen shop is set as the shop state's next room.
 */
#include "game/screens/cuc_select_shop_ui.h"

#include <memory>

#include "core/game_rms.h"
#include "core/log.h"
#include "game/screens/cuc_game_rms.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "ui/ui_widget.h"

namespace {

// One lazily built instance per process; ResetInstance empties it.
std::unique_ptr<CucSelectShopUI>& SelectShopSlot() {
  static std::unique_ptr<CucSelectShopUI> slot;
  return slot;
}

// The current profile's pet; the pet manager holds it once it exists.
bool SelectShopProfileHasPet() {
  auto* rms = dynamic_cast<CucGameRMS*>(GameRMS::Instance());
  return rms && rms->GetPet();
}

// The opening story was played for this profile (the cutscene state marks it by its name);
// a player who has not chosen a pet yet is not shown it again on the next Play.
bool SelectShopStorySeen(const CucStoryboardInfo* first) {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  return first && rms && rms->TestKeywords("SBDONE_" + first->Name, false);
}

}  // namespace

CucSelectShopUI& CucSelectShopUI::Instance() {
  std::unique_ptr<CucSelectShopUI>& slot = SelectShopSlot();
  if (!slot) slot = std::make_unique<CucSelectShopUI>();
  return *slot;
}

void CucSelectShopUI::ResetInstance() {
  SelectShopSlot().reset();
}

CucSelectShopUI::CucSelectShopUI() {
  for (Slot& slot : slots_) {
    watch_.Watch(&slot.button);
    watch_.Watch(&slot.text);
  }
  gameflow::UIPopup* popup =
      hom::HOMPopupManager::Instance().RegisterPopup(kPanelFile, nullptr, nullptr, nullptr, 0);
  ui::UIWidget* panel = popup ? popup->panel : nullptr;
  // Without a panel every slot keeps a null shop, so Show finds no unlocked shop and only logs the
  // error.
  if (!panel) return;
  // Escape is its Back.
  popup->escapeWidget = "back_btn";
  if (ui::UIWidget* back = panel->FindByName("back_btn")) {
    back->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&CucSelectShopUI::OnBack>(this));
  }
  const std::vector<CucShopInfo*>& shops = CucShopData::Instance().Ordered();
  // Widgets are numbered from 1 (shop1, shop1_text), while slots and the ordered list start at 0.
  // A table with fewer than three shops leaves the extra slots without a shop, and Show skips
  // them.
  for (int n = 1; n <= kSlotCount; ++n) {
    Slot& slot = slots_[n - 1];
    slot.button = panel->FindByNameF("shop%i", n);
    slot.text = panel->FindByNameF("shop%i_text", n);
    if (slot.button) {
      slot.button->SetEventDelegate(
          ui::kEventLmbRelease, ui::EventDelegate::Make<&CucSelectShopUI::OnShopButton>(this));
    }
    if (shops.size() > static_cast<size_t>(n - 1)) {
      slot.shop = shops[static_cast<size_t>(n - 1)];
      if (slot.text) slot.text->SetText(slot.shop->Name);
    } else {
      VLOG(MSG_WARNING, "Warning! Not enough shops for shop selection screen!!!");
    }
  }
}

// A shop with an empty Unlock is always open. For example, with A open and B and C locked,
// unlocked ends at 1 and only is A, so A is entered without the popup.
void CucSelectShopUI::Show() {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (!rms) return;
  int unlocked = 0;
  const CucShopInfo* only = nullptr;
  for (Slot& slot : slots_) {
    if (!slot.shop) continue;
    const bool locked = !slot.shop->Unlock.empty() && !rms->TestKeywords(slot.shop->Unlock, false);
    const float shade = locked ? 0.5f : 1.0f;
    if (slot.button) {
      slot.button->SetActive(!locked);
      slot.button->SetColor(shade, shade, shade, 1.0f);
    }
    if (slot.text) slot.text->SetTextColor(shade, shade, shade, 1.0f);
    if (!locked) {
      ++unlocked;
      only = slot.shop;
    }
  }
  if (unlocked == 0) {
    VLOG(MSG_ERROR, "Error!!! No valid shops!!!");
  } else if (unlocked == 1) {
    GoToShop(only);
  } else {
    hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
  }
}

// A button whose slot has no shop still closes the popup, after which GoToShop returns at once.
void CucSelectShopUI::OnShopButton(int32_t, ui::UIWidget* widget) {
  for (Slot& slot : slots_) {
    if (!widget || slot.button != widget) continue;
    hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
    GoToShop(slot.shop);
    return;
  }
}

void CucSelectShopUI::OnBack(int32_t, ui::UIWidget*) {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}

void CucSelectShopUI::GoToShop(const CucShopInfo* shop) {
  if (!shop) return;
  auto* state =
      dynamic_cast<hom::HOMGameState*>(gameflow::GameFlowManager::Instance().Find("shop"));
  if (!state) return;
  const CucStoryboardInfo* first = CucStoryboardData::Instance().FirstRecord();
  if (!SelectShopProfileHasPet() && !SelectShopStorySeen(first)) {
    GoToCutsceneState(first ? first->Name : std::string(), nullptr);
    state->SetNextRoom(shop->Name, -1.0f, false);
    return;
  }
  // A level won and left through the pause leads on from here, as its end would have.
  if (GoToPendingStory(nullptr)) {
    state->SetNextRoom(shop->Name, -1.0f, false);
    return;
  }
  GoToShopState(shop->Name, nullptr);
}
