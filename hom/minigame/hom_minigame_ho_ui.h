// The hidden-object list panel ("ui_ho"): the entries still to find, one row of the panel's
// list widget per entry, and where a name is listed so that found items can fly to its row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_ui.h"

namespace ui {
class UIListWidget;
}

namespace hom {

class HOMMinigameHOListUI : public HOMGenUI {
 public:
  HOMMinigameHOListUI(HOMRoom* room, ui::UIWidget* panel) : HOMGenUI(room, panel) {}

  void Load() override;
  // The list panel shows its widget panel while the minigame is open.
  void Open() override;
  void Close() override;
  bool ShowsItemList() override { return true; }
  void SetItemList(MinigameListRecord** records, int32_t count, bool sort) override;
  bool GetEntryPosition(const std::string& name, Vec2& position) override;
  // True without a list widget; otherwise whether a listed row carries the name.
  bool HasItem(const std::string& name) const;

  ui::UIListWidget* list = nullptr;  // the panel's
  // The key of each listed row, in row order.
  std::vector<std::string> rowKeys;
};

// The creator of "ui_ho", which the minigame panel factory is built with.
HOMMinigameUIBase* CreateHOListPanel(HOMRoom* room, ui::UIWidget* panel);

}  // namespace hom
