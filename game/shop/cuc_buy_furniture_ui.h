// The shop's catalogue "buy_furniture": a paged list of the current shop's pieces that are
// unlocked and not yet bought, each with its large icon and price; buying takes the money,
// marks the piece bought, makes it the profile's piece of its group and reveals it in the
// shop room. Buying a shop's last piece sets "OPENFORBUSINESS_TRIG". The trophies tab lists
// the trophies the profile has been awarded instead (the announced events with a picture);
// a click on one shows its trophy popup again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/cuc_game_state.h"

struct CucEventsInfo;
struct CucShopItemInfo;
class CucShopState;

class CucBuyFurnitureUI {
 public:
  static constexpr const char* kPanelFile = "ui/buy_furniture.ui";
  static constexpr const char* kPopupName = "buy_furniture";
  static constexpr const char* kShopDoneKeyword = "OPENFORBUSINESS_TRIG";
  enum Status : int32_t { kEmpty = 0, kForSale = 1, kOwned = 2, kSelected = 3 };

  struct SlotRecord {
    const CucShopItemInfo* item = nullptr;
    const CucEventsInfo* trophy = nullptr;  // on the trophies tab, instead of a piece
    int32_t status = kEmpty;
    ui::UIWidget* widget = nullptr;
    ui::UIWidget* icon = nullptr;
    ui::UIWidget* label = nullptr;
    ui::UIWidget* cost = nullptr;
  };

  static CucBuyFurnitureUI& Instance();
  static void ResetInstance();

  CucBuyFurnitureUI();
  ~CucBuyFurnitureUI();

  void Show(CucShopState* shop);
  int32_t Refresh();
  void OnScrollUp(int32_t eventId, ui::UIWidget* widget);
  void OnScrollDown(int32_t eventId, ui::UIWidget* widget);
  void SetTab(int32_t tab);
  void OnSlotEvent(int32_t eventId, ui::UIWidget* widget);
  bool Buy(SlotRecord& slot);
  void CheckShopComplete(const CucShopItemInfo* bought);
  void Close(int32_t eventId, ui::UIWidget* widget);

  // The unlocked, not yet bought pieces of a shop in table order.
  static std::vector<const CucShopItemInfo*> BuildOffer(const std::string& shop);
  // The trophies awarded so far: events with a picture whose keywords hold and whose award
  // has been shown, in table order.
  static std::vector<const CucEventsInfo*> BuildTrophies();

  const std::vector<std::unique_ptr<SlotRecord>>& GetSlots() const { return slots_; }
  int32_t GetPagePosition() const { return page_; }
  int32_t GetPageSize() const { return pageSize_; }
  int32_t GetTab() const { return tab_; }
  ui::UIWidget* GetPanel() const { return panel_; }

 private:
  void Setup();
  int32_t RefreshTrophies();
  static void ClearSlot(SlotRecord& slot);
  void OnFurnitureTab(int32_t, ui::UIWidget*) { SetTab(0); }
  void OnTrophyTab(int32_t, ui::UIWidget*) { SetTab(1); }
  static void OnWidgetGone(ui::UIWidget* widget, void* user);

  CucShopState* shop_ = nullptr;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* description_ = nullptr;
  int32_t tab_ = 0;
  std::vector<std::unique_ptr<SlotRecord>> slots_;
  int32_t page_ = 0;
  int32_t pageSize_ = 1;
};
