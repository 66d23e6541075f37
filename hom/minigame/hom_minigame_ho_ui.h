// The hidden-object list panels: "ui_ho" lists the entries still to find as text cells of the
// panel's list widget (one or several columns), "ui_hosprite" as one row of small icons; both
// answer where a name is listed so that found items can fly to its cell, and offer a leave
// button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame_ui.h"

namespace ui {
class UIListWidget;
}

namespace hom {

class HOMItemTransition;

class HOMMinigameHOListUI : public HOMGenUI {
 public:
  HOMMinigameHOListUI(HOMRoom* room, ui::UIWidget* panel) : HOMGenUI(room, panel) {}
  ~HOMMinigameHOListUI() override;

  void Load() override;
  void Open() override;
  void Close() override;
  void Update(float dt) override;
  bool ShowsItemList() override { return true; }
  void SetItemList(MinigameListRecord** records, int32_t count, bool sort) override;
  // The screen position of the first cell (row-major) listing the name.
  bool GetEntryPosition(const std::string& name, Vec2& position) override;
  // True without a list widget; otherwise whether a listed cell's record has the name.
  bool HasItem(const std::string& name) const;

  // The leave button's click handler.
  void OnLeave(int32_t event, ui::UIWidget* widget);
  void AddCell(MinigameListRecord* record, int32_t row, int32_t column);
  // The record a cell lists; none for an empty cell.
  const MinigameListRecord* CellRecord(int32_t row, int32_t column) const;
  // Whether the list lays its rows out at the next record update.
  bool IsLayoutPending() const { return layoutPending; }
  // A found entry whose item still flies counts as not found until it lands.
  static bool ShownFound(const MinigameListRecord* record);

  ui::UIListWidget* list = nullptr;    // the panel's
  ui::UIWidget* leaveButton = nullptr;  // the panel's
  bool layoutPending = true;
  bool showFound = false;

 protected:
  // The listed records; a cell's data is its index here plus 1.
  std::vector<MinigameListRecord*> listed;
  uint32_t ListRecord(MinigameListRecord* record);
  uint32_t CellColour(const MinigameListRecord* record) const;

 private:
  // The item transitions tell the open panel when one starts and when one lands, so the list
  // strikes an entry only once its item has arrived.
  void ListenToTransitions(bool on);
  static void OnTransitionStarted(HOMItemTransition* transition, void* user);
  static void OnTransitionUpdated(HOMItemTransition* transition, void* user);
  // Lists the minigame's records again.
  void Relist();
  bool listening_ = false;
  bool sorted_ = false;
};

// One row of small icons, at most one per list column.
class HOMMinigameHOSpriteListUI : public HOMMinigameHOListUI {
 public:
  using HOMMinigameHOListUI::HOMMinigameHOListUI;
  ~HOMMinigameHOSpriteListUI() override = default;

  void SetItemList(MinigameListRecord** records, int32_t count, bool sort) override;
};

// The creators of "ui_ho" and "ui_hosprite", which the minigame panel factory is built with.
HOMMinigameUIBase* CreateHOListPanel(HOMRoom* room, ui::UIWidget* panel);
HOMMinigameUIBase* CreateHOSpriteListPanel(HOMRoom* room, ui::UIWidget* panel);

}  // namespace hom
