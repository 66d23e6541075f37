/*
 * Keeps one lazily created catalogue popup that lists either the current shop's buyable pieces or
 * the profile's trophies across a fixed set of slot widgets. Setup binds the panel once. Show
 * stores the shop and opens the popup, and every change of tab or scroll position goes through
 * Refresh, which rebuilds the whole list and fills the slots starting at the offset page_. Slot
 * clicks and hovers come back through OnSlotEvent, which either shows a trophy popup again or runs
 * Buy and closes. A widget-destroyed callback nulls any cached widget pointer, so later refreshes
 * skip widgets that are gone.
 */
#include "game/shop/cuc_buy_furniture_ui.h"

#include <algorithm>

#include "gameflow/achievements.h"
#include "audio/audio_manager.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_trophy_ui.h"
#include "game/shop/cuc_shop.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// The single instance lives here so that Instance can create it on first use and ResetInstance can
// destroy it; the next Instance call then builds and sets up a fresh one.
std::unique_ptr<CucBuyFurnitureUI>& BuyFurnitureSlot() {
  static std::unique_ptr<CucBuyFurnitureUI> slot;
  return slot;
}

// Without a keyword store every keyword test fails, so nothing counts as bought, unlocked or
// awarded.
bool BuyKeywordsHold(const std::string& list) {
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  return store && store->TestKeywords(list, false);
}

// Falls back to the "icon_<name>_lg" pattern when the options object is missing.
std::string BuyLargeIconName(const std::string& name) {
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  return options ? options->GetLargeIconName(name) : "icon_" + name + "_lg";
}

}  // namespace

CucBuyFurnitureUI& CucBuyFurnitureUI::Instance() {
  std::unique_ptr<CucBuyFurnitureUI>& slot = BuyFurnitureSlot();
  if (!slot) slot = std::make_unique<CucBuyFurnitureUI>();
  return *slot;
}

void CucBuyFurnitureUI::ResetInstance() {
  BuyFurnitureSlot().reset();
}

CucBuyFurnitureUI::CucBuyFurnitureUI() {
  // Registered before Setup so that widgets destroyed at any later time are cleared from the
  // cached pointers.
  ui::UIManager::Instance().widgetDestroyed.Register(this, &CucBuyFurnitureUI::OnWidgetGone, this);
  Setup();
}

CucBuyFurnitureUI::~CucBuyFurnitureUI() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
}

// Called for every destroyed widget. Matching cached pointers are nulled while the slot records
// themselves stay, which is why the rest of the code tests each widget pointer before use.
void CucBuyFurnitureUI::OnWidgetGone(ui::UIWidget* widget, void* user) {
  auto* self = static_cast<CucBuyFurnitureUI*>(user);
  if (self->panel_ == widget) self->panel_ = nullptr;
  if (self->description_ == widget) self->description_ = nullptr;
  for (auto& slot : self->slots_) {
    for (ui::UIWidget** w : {&slot->widget, &slot->icon, &slot->label, &slot->cost}) {
      if (*w == widget) *w = nullptr;
    }
  }
}

void CucBuyFurnitureUI::Setup() {
  gameflow::UIPopup* popup =
      hom::HOMPopupManager::Instance().RegisterPopup(kPanelFile, nullptr, nullptr, nullptr, 0);
  // With no popup the catalogue stays unbound: it has no slots, panel_ is null and pageSize_ is
  // left at 1.
  if (!popup || !popup->panel) return;
  panel_ = popup->panel;
  description_ = panel_->FindByName("description_txt");
  auto bind = [this](const char* name, const ui::EventDelegate& handler) {
    if (ui::UIWidget* w = panel_->FindByName(name)) w->SetEventDelegate(ui::kEventLmbRelease, handler);
  };
  bind("buyfurniture_btn", ui::EventDelegate::Make<&CucBuyFurnitureUI::OnFurnitureTab>(this));
  bind("buytrophy_btn", ui::EventDelegate::Make<&CucBuyFurnitureUI::OnTrophyTab>(this));
  bind("scroll_up", ui::EventDelegate::Make<&CucBuyFurnitureUI::OnScrollUp>(this));
  bind("scroll_down", ui::EventDelegate::Make<&CucBuyFurnitureUI::OnScrollDown>(this));
  bind("close_btn", ui::EventDelegate::Make<&CucBuyFurnitureUI::Close>(this));
  // Escape closes the catalogue as its close button does.
  popup->escapeWidget = "close_btn";
  // Slots are numbered from 1 and the first missing number ends the search, so with slot1, slot2
  // and slot4 only two slots are bound.
  for (int n = 1;; ++n) {
    ui::UIWidget* widget = panel_->FindByNameF("slot%i", n);
    if (!widget) break;
    auto slot = std::make_unique<SlotRecord>();
    slot->widget = widget;
    slot->icon = widget->FindByNameF("slot%i_icon", n);
    slot->label = widget->FindByNameF("slot%i_label", n);
    slot->cost = widget->FindByNameF("slot%i_cost", n);
    // One handler takes both clicks and hovers; OnSlotEvent tells them apart by event id and finds
    // the slot by its widget.
    const ui::EventDelegate handler = ui::EventDelegate::Make<&CucBuyFurnitureUI::OnSlotEvent>(this);
    widget->SetEventDelegate(ui::kEventLmbRelease, handler);
    widget->SetEventDelegate(ui::kEventMouseOver, handler);
    slots_.push_back(std::move(slot));
  }
  // A page holds as many entries as there are slots, and page_ moves by this amount.
  pageSize_ = static_cast<int32_t>(slots_.size());
}

void CucBuyFurnitureUI::Show(CucShopState* shop) {
  shop_ = shop;
  // The shop is stored even when it has no current shop, but the popup is then not opened.
  if (!shop || !shop->GetCurrentShop()) return;
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
  // The tab is kept from the last visit; only the scroll position and the description are reset.
  page_ = 0;
  if (description_) description_->SetText(std::string());
  Refresh();
  CompleteTutorialStep(12);
}

std::vector<const CucShopItemInfo*> CucBuyFurnitureUI::BuildOffer(const std::string& shop) {
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop(shop, items, std::string());
  std::vector<const CucShopItemInfo*> offer;
  for (const CucShopItemInfo* item : items) {
    // A piece is left out when its Purchase list is empty or when its purchase keywords already
    // hold, meaning it is bought.
    if (item->Purchase.empty() || BuyKeywordsHold(item->Purchase)) continue;
    // A piece with an Unlock list appears only once those keywords test true; a piece without one
    // is not held back.
    if (!item->Unlock.empty() && !BuyKeywordsHold(item->Unlock)) continue;
    offer.push_back(item);
  }
  return offer;
}

std::vector<const CucEventsInfo*> CucBuyFurnitureUI::BuildTrophies() {
  std::vector<const CucEventsInfo*> trophies;
  for (const auto& kv : CucEventsData::Instance().Records()) {
    const CucEventsInfo* event = kv.second.get();
    if (!event || event->Image.empty() || event->Keyword.empty()) continue;
    // A trophy needs both its own keyword and the matching "NOTIFIED_" keyword, so an event whose
    // award has not been shown yet stays off the shelf.
    if (!BuyKeywordsHold(event->Keyword) || !BuyKeywordsHold("NOTIFIED_" + event->Keyword)) {
      continue;
    }
    trophies.push_back(event);
  }
  // The stable sort by Order keeps events with equal Order in the records' iteration order.
  std::stable_sort(trophies.begin(), trophies.end(),
                   [](const CucEventsInfo* a, const CucEventsInfo* b) {
                     return a->Order < b->Order;
                   });
  return trophies;
}

void CucBuyFurnitureUI::ClearSlot(SlotRecord& slot) {
  slot.item = nullptr;
  slot.trophy = nullptr;
  slot.status = kEmpty;
  if (slot.icon) slot.icon->SetVisible(false);
  if (slot.label) slot.label->SetVisible(false);
  if (slot.cost) slot.cost->SetText(std::string());
}

int32_t CucBuyFurnitureUI::RefreshTrophies() {
  const std::vector<const CucEventsInfo*> trophies = BuildTrophies();
  int32_t filled = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    SlotRecord& slot = *slots_[i];
    // page_ is an offset into the list, not a page number: with four slots and page_ 4, the slots
    // show entries 4 to 7.
    const size_t index = static_cast<size_t>(page_) + i;
    // Slots past the end of the list are emptied, and so is every slot when page_ is negative.
    if (page_ < 0 || index >= trophies.size()) {
      ClearSlot(slot);
      continue;
    }
    const CucEventsInfo* trophy = trophies[index];
    slot.item = nullptr;
    slot.trophy = trophy;
    // Trophies are marked owned and carry no piece, so OnSlotEvent takes its trophy branch for
    // them.
    slot.status = kOwned;
    ++filled;
    if (slot.icon) {
      slot.icon->SetVisible(true);
      slot.icon->SetStateImage(0, trophy->Image);
    }
    if (slot.label) {
      slot.label->SetVisible(true);
      slot.label->SetText(trophy->Name);
    }
    if (slot.cost) slot.cost->SetText(std::string());
  }
  // An empty shelf says why it is empty.
  if (description_ && trophies.empty()) description_->SetText("BUY_NO_TROPHIES");
  // The count of filled slots lets OnScrollDown detect a page past the end.
  return filled;
}

int32_t CucBuyFurnitureUI::Refresh() {
  // Tab 1 is the trophies; any other value shows pieces.
  if (tab_ == 1) return RefreshTrophies();
  // Without a shop, or without a current shop, the offer is empty and every slot is cleared.
  const CucShopInfo* shop = shop_ ? shop_->GetCurrentShop() : nullptr;
  const std::vector<const CucShopItemInfo*> offer =
      shop ? BuildOffer(shop->Name) : std::vector<const CucShopItemInfo*>();
  auto* store = CucGameRMS::Instance();
  int32_t filled = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    SlotRecord& slot = *slots_[i];
    const size_t index = static_cast<size_t>(page_) + i;
    if (page_ < 0 || index >= offer.size()) {
      ClearSlot(slot);
      continue;
    }
    const CucShopItemInfo* item = offer[index];
    slot.item = item;
    slot.trophy = nullptr;
    ++filled;
    // Status order: a piece without purchase keywords is selected unless the profile owns
    // something of its group; one whose purchase keywords do not hold is for sale; otherwise it is
    // selected when the store reports flags for it, else owned.
    if (item->Purchase.empty() && !(store && store->OwnsItemOfGroup(item->Group))) {
      slot.status = kSelected;
    } else if (!BuyKeywordsHold(item->Purchase)) {
      slot.status = kForSale;
    } else {
      slot.status = store && store->GetOwnedShopItemFlags(item, nullptr, nullptr) ? kSelected : kOwned;
    }
    if (slot.icon) {
      slot.icon->SetVisible(true);
      slot.icon->SetStateImage(0, BuyLargeIconName(item->Name));
    }
    if (slot.label) {
      // The piece's name under its picture: a price alone does not say what is for sale.
      slot.label->SetVisible(true);
      slot.label->SetText(item->Name);
    }
    if (slot.cost) {
      switch (slot.status) {
        case kForSale:
          // Only pieces for sale show a price, written as "$" followed by the cost passed to the
          // grouping helper with ',' and 3.
          slot.cost->SetText("$" + util::IntToGroupedString(item->Cost, ',', 3));
          break;
        case kOwned:
          slot.cost->SetText("OWNED_TXT");
          break;
        default:
          slot.cost->SetText("SELECTED_TXT");
          break;
      }
    }
  }
  return filled;
}

void CucBuyFurnitureUI::OnScrollUp(int32_t, ui::UIWidget*) {
  // At offset 0 there is nothing above.
  if (page_ < 1) return;
  // The clamp at 0 lets an offset that is not a whole number of pages still reach the top.
  page_ = std::max(0, page_ - pageSize_);
  Refresh();
}

void CucBuyFurnitureUI::OnScrollDown(int32_t, ui::UIWidget*) {
  // Moves forward one page, and if that page shows nothing, steps back and refreshes again. With
  // four slots and six pieces the offset goes from 0 to 4; a further press tries 8, fills nothing
  // and returns to 4.
  page_ += pageSize_;
  if (Refresh() == 0) {
    page_ -= pageSize_;
    Refresh();
  }
}

void CucBuyFurnitureUI::SetTab(int32_t tab) {
  // Choosing the tab already shown keeps its scroll position and description.
  if (tab == tab_) return;
  tab_ = tab;
  page_ = 0;
  if (description_) description_->SetText(std::string());
  Refresh();
}

void CucBuyFurnitureUI::OnSlotEvent(int32_t eventId, ui::UIWidget* widget) {
  SlotRecord* found = nullptr;
  for (auto& slot : slots_) {
    if (slot->widget == widget) found = slot.get();
  }
  // Trophy slots answer a hover with the trophy's description and a click by showing its trophy
  // popup again; other events are ignored.
  if (found && found->trophy && found->status != kEmpty) {
    if (eventId == ui::kEventMouseOver) {
      if (description_) description_->SetText(found->trophy->Desc);
    } else if (eventId == ui::kEventLmbRelease) {
      CucTrophyUI::Instance().Show(found->trophy->Name, found->trophy->Desc, found->trophy->Image);
    }
    return;
  }
  // Empty slots, and slots whose piece was cleared, do nothing.
  if (!found || !found->item || found->status == kEmpty) return;
  if (eventId == ui::kEventMouseOver) {
    // The slot already names the piece; the line below the slots says what it is.
    if (description_) description_->SetText(found->item->Name + "_DESC");
    return;
  }
  if (eventId != ui::kEventLmbRelease) return;
  // A failed purchase, such as one with too little money, leaves the catalogue open behind the
  // prompt. A successful one asks the shop to place its room items and then closes the catalogue.
  if (!Buy(*found)) return;
  if (shop_) shop_->PlaceRoomItems(false);
  Close(ui::kEventLmbRelease, nullptr);
}

bool CucBuyFurnitureUI::Buy(SlotRecord& slot) {
  const CucShopItemInfo* item = slot.item;
  if (!item) return false;
  auto* store = CucGameRMS::Instance();
  // A piece that is not for sale costs nothing: it is only recorded as owned with the false flag,
  // and the call reports success.
  if (slot.status != kForSale) {
    if (store) store->AddOwnedShopItem(item, false);
    return true;
  }
  // Money equal to the cost is enough; only less brings up the prompt.
  if (GetGameVariable(kVarMoney) < item->Cost) {
    gameflow::UIPopupManager::Instance().ShowPrompt(u"CANNOT_AFFORD_TITLE", u"CANNOT_AFFORD_ITEM",
                                                    u"OK_TXT", ui::EventDelegate(), false, false);
    return false;
  }
  // After the money is taken, the purchase keywords are set, and once they hold BuildOffer leaves
  // the piece out.
  AddMoney(-item->Cost);
  if (hom::HOMGameRMS* keywords = hom::HOMGameRMS::Instance()) {
    keywords->SetKeywords(item->Purchase, false, 0, true);
  }
  if (store) store->AddOwnedShopItem(item, true);
  audio::AudioManager::Instance().PlaySound("cash_register", false);
  // Runs after the sale so that this very purchase can complete the shop.
  CheckShopComplete(item);
  return true;
}

void CucBuyFurnitureUI::CheckShopComplete(const CucShopItemInfo* bought) {
  Achievements* achievements = shop_ ? shop_->GetAchievements() : nullptr;
  // Returns at once when the keyword is already set, so the keyword is set only once.
  if (!achievements || !bought || achievements->HasKeyword(kShopDoneKeyword)) return;
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop(bought->Shop, items, std::string());
  for (const CucShopItemInfo* item : items) {
    // The bought piece is skipped, so its own keywords need not be tested. Pieces without purchase
    // keywords never block completion, and a shop whose only piece is the bought one is complete
    // at once.
    if (item == bought || item->Purchase.empty()) continue;
    if (!BuyKeywordsHold(item->Purchase)) return;
  }
  achievements->SetKeyword(kShopDoneKeyword);
}

// Both arguments are ignored, so this serves as the close button's delegate and is also called
// directly after a purchase.
void CucBuyFurnitureUI::Close(int32_t, ui::UIWidget*) {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}
