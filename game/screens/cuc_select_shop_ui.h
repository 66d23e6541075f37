// The shop-selection popup: the first three shops of the shop table, locked ones greyed out.
// One unlocked shop is entered at once; a profile without a pet sees the opening story first.
#pragma once

#include <cstdint>

#include "game/screens/cuc_game_state.h"

struct CucShopInfo;
namespace ui {
class UIWidget;
}

class CucSelectShopUI {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr const char* kPanelFile = "ui/select_shop.ui";
  static constexpr const char* kPopupName = "select_shop";

  struct Slot {
    ui::UIWidget* button = nullptr;
    ui::UIWidget* text = nullptr;
    const CucShopInfo* shop = nullptr;
  };

  static CucSelectShopUI& Instance();
  static void ResetInstance();

  CucSelectShopUI();

  // Sets the slots up for the current profile and opens the popup, or goes on directly.
  void Show();
  void GoToShop(const CucShopInfo* shop);
  const Slot& GetSlot(int index) const { return slots_[index]; }

 private:
  void OnShopButton(int32_t eventId, ui::UIWidget* widget);
  void OnBack(int32_t eventId, ui::UIWidget* widget);

  CucWidgetWatch watch_;
  Slot slots_[kSlotCount];
};
