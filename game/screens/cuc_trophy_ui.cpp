/*
 * Builds the two popup objects from their panel files and wires their buttons. Each constructor
 * registers its panel with the popup manager, looks up named child widgets and keeps their
 * pointers under a CucWidgetWatch. Any widget may be missing, so every use is null-checked. Show
 * fills the widgets and opens the popup by name, and the button handlers close it again. The info
 * popup remembers the shown item and room, so that StartMinigame can open that item's minigame in
 * an overlay after the popup has closed.
 */
#include "game/screens/cuc_trophy_ui.h"

#include <memory>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_map_state.h"
#include "game/tables/cuc_tables_shop.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "ui/ui_widget.h"

namespace {

// Owns the trophy popup: Instance fills it on the first call, and ResetInstance empties it, so the
// next Instance builds a fresh object and registers its panel again.
std::unique_ptr<CucTrophyUI>& TrophySlot() {
  static std::unique_ptr<CucTrophyUI> slot;
  return slot;
}

// The same lazily filled, resettable slot for the trophy-info popup.
std::unique_ptr<CucTrophyInfoUI>& TrophyInfoSlot() {
  static std::unique_ptr<CucTrophyInfoUI> slot;
  return slot;
}

// Escape answers the popup as a click on the named button does (not the pause menu over it).
ui::UIWidget* TrophyRegisterPanel(const char* file, const char* escapeWidget) {
  gameflow::UIPopup* popup =
      hom::HOMPopupManager::Instance().RegisterPopup(file, nullptr, nullptr, nullptr, 0);
  if (popup) popup->escapeWidget = escapeWidget;
  // Null when registration fails; each constructor then returns early and leaves every widget
  // pointer null.
  return popup ? popup->panel : nullptr;
}

std::string TrophyLargeIconName(const std::string& name) {
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  // Without a system-options object the name is built here, so an item named "hat" gives
  // "icon_hat_lg".
  return options ? options->GetLargeIconName(name) : "icon_" + name + "_lg";
}

}  // namespace

// --- CucTrophyUI ------------------------------------------------------------------------------

CucTrophyUI& CucTrophyUI::Instance() {
  std::unique_ptr<CucTrophyUI>& slot = TrophySlot();
  if (!slot) slot = std::make_unique<CucTrophyUI>();
  return *slot;
}

void CucTrophyUI::ResetInstance() {
  TrophySlot().reset();
}

CucTrophyUI::CucTrophyUI() {
  // Each pointer's address is registered before it is assigned, so a widget that goes away leaves
  // a null pointer rather than a dangling one.
  for (ui::UIWidget** w : {&panel_, &title_, &message_, &image_, &ok_, &shop_}) watch_.Watch(w);
  panel_ = TrophyRegisterPanel(kPanelFile, "btn_ok");
  if (!panel_) return;
  title_ = panel_->FindByName("congratulations_txt");
  message_ = panel_->FindByName("messagebox");
  image_ = panel_->FindByName("trophies_img");
  ok_ = panel_->FindByName("btn_ok");
  shop_ = panel_->FindByName("btn_shop");
  if (ok_) {
    // Taken once, before any Show has moved the button, so the side-by-side layout can be restored
    // after a centred showing.
    okPos_ = ok_->GetRelativePos();
    ok_->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate::Make<&CucTrophyUI::OnOk>(this));
  }
  if (shop_) {
    shop_->SetEventDelegate(ui::kEventLmbRelease,
                            ui::EventDelegate::Make<&CucTrophyUI::OnShop>(this));
  }
}

ui::UIWidget* CucTrophyUI::GetWidget(const char* name) const {
  const std::string n = name;
  if (n == "congratulations_txt") return title_;
  if (n == "messagebox") return message_;
  if (n == "trophies_img") return image_;
  if (n == "btn_ok") return ok_;
  if (n == "btn_shop") return shop_;
  // Any other name gets the whole panel, which is null when registration failed.
  return panel_;
}

void CucTrophyUI::Show(const std::string& title, const std::string& message,
                       const std::string& image) {
  if (title_) title_->SetText(title);
  if (message_) message_->SetText(message);
  if (image_) image_->SetStateImage(ui::UIWidget::kStateOff, image);
  if (shop_) {
    const bool inShop =
        util::EqualsNoCase(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "shop");
    shop_->SetVisible(!inShop);
    if (ok_ && ok_->parent) {
      // In the shop the button is centred in its parent at the stored height: a parent width of
      // 400 and a button width of 100 put it at x 150.
      ok_->SetPos(inShop ? Vec2((ok_->parent->size.x - ok_->size.x) * 0.5f, okPos_.y) : okPos_);
    }
  }
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
  // The name comparison ignores case, so any capitalisation of this icon sets the keyword.
  if (util::EqualsNoCase(image, "icon_wear_mask4") && g_app && g_app->GetAchievements()) {
    g_app->GetAchievements()->SetKeyword("CANINEFASHION_TRIG");
  }
}

bool CucTrophyUI::IsShowing() const {
  return panel_ && (panel_->Visible || panel_->HasMovers());
}

void CucTrophyUI::OnOk(int32_t, ui::UIWidget*) {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}

void CucTrophyUI::OnShop(int32_t, ui::UIWidget*) {
  CucGameMapState::DropPendingEvents();
  GoToShopState(std::string(), nullptr);
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}

// --- CucTrophyInfoUI --------------------------------------------------------------------------

CucTrophyInfoUI& CucTrophyInfoUI::Instance() {
  std::unique_ptr<CucTrophyInfoUI>& slot = TrophyInfoSlot();
  if (!slot) slot = std::make_unique<CucTrophyInfoUI>();
  return *slot;
}

void CucTrophyInfoUI::ResetInstance() {
  TrophyInfoSlot().reset();
}

CucTrophyInfoUI::CucTrophyInfoUI() {
  for (ui::UIWidget** w : {&name_, &desc_, &image_, &minigame_}) watch_.Watch(w);
  ui::UIWidget* panel = TrophyRegisterPanel(kPanelFile, "close_btn");
  if (!panel) return;
  name_ = panel->FindByName("trophy_name");
  desc_ = panel->FindByName("trophy_desc");
  image_ = panel->FindByName("trophy_image");
  minigame_ = panel->FindByName("minigame_btn");
  if (minigame_) {
    minigame_->SetEventDelegate(ui::kEventLmbRelease,
                                ui::EventDelegate::Make<&CucTrophyInfoUI::OnMinigame>(this));
  }
  if (ui::UIWidget* close = panel->FindByName("close_btn")) {
    close->SetEventDelegate(ui::kEventLmbRelease,
                            ui::EventDelegate::Make<&CucTrophyInfoUI::OnClose>(this));
  }
}

void CucTrophyInfoUI::Show(const std::string& itemName, hom::HOMRoom* room) {
  // An unknown item name opens nothing and keeps the previous item and room.
  const CucShopItemInfo* item = CucShopItemData::Instance().Find(itemName);
  if (!item) return;
  item_ = item;
  room_ = room;
  if (name_) name_->SetText(item->Name);
  // The description key is the name with "_DESC" appended, so "hat" becomes "hat_DESC".
  if (desc_) desc_->SetText(item->Name + "_DESC");
  if (image_) image_->SetStateImage(ui::UIWidget::kStateOff, TrophyLargeIconName(item->Name));
  if (minigame_) minigame_->SetVisible(false);
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
}

void CucTrophyInfoUI::Close() {
  // Cleared so that a later OnMinigame returns without acting.
  item_ = nullptr;
  room_ = nullptr;
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}

void CucTrophyInfoUI::OnClose(int32_t, ui::UIWidget*) {
  Close();
}

void CucTrophyInfoUI::OnMinigame(int32_t, ui::UIWidget*) {
  // Acts only while an item is shown and that item names a minigame.
  if (!item_ || item_->Minigame.empty()) return;
  StartMinigame();
}

void CucTrophyInfoUI::StartMinigame() {
  // Copied out first, because Close clears item_ and room_.
  const std::string name = item_->Minigame;
  hom::HOMRoom* room = room_;
  Close();
  // If OpenMinigame fails, the overlay is freed at the return; on success, release hands the
  // pointer to AddOverlay and the unique_ptr no longer frees it.
  auto overlay = std::make_unique<hom::HOMMinigameOverlay>(room, false);
  if (!overlay->OpenMinigame(name, false)) return;
  hom::HOMPopupManager::Instance().AddOverlay(overlay.release(), true, std::string(),
                                              std::string(), std::string());
}
