// The find-25 panel ("ui_find25"): the game screen's sub-panel 5 with the searched group's
// description and a two-digit counter of what is left.
#pragma once

#include <cstdint>

#include "hom/minigame/hom_minigame_ui.h"

class CucFind25UI : public hom::HOMMinigameUIBase {
 public:
  // Used by Load to fetch the panel and by Open to show it; Close shows sub-panel 0 instead.
  static constexpr int kPanelIndex = 5;
  static constexpr const char* kKind = "ui_find25";

  CucFind25UI(hom::HOMRoom* room, ui::UIWidget* panel);
  ~CucFind25UI() override;

  void Load() override;
  void Open() override;
  void Close() override;
  void Update(float dt) override;
  bool ShowsItemList() override { return true; }
  void SetItemList(hom::MinigameListRecord** records, int32_t count, bool flag) override;
  bool GetEntryPosition(const std::string& name, Vec2& out) override;

  ui::UIWidget* GetNameWidget() const { return name_; }
  ui::UIWidget* GetRoller(int index) const { return rollers_[index]; }
  bool IsFirstUpdate() const { return firstUpdate_; }
  bool IsAllFound() const { return allFound_; }

 private:
  ui::UIWidget* name_ = nullptr;
  // Index 0 is the tens digit and 1 the units; GetRoller does no bounds check, so only 0 and 1 are
  // valid.
  ui::UIWidget* rollers_[2] = {};
  // Set again by each Open and cleared by the first SetItemList after it.
  bool firstUpdate_ = true;
  bool allFound_ = false;
};

hom::HOMMinigameUIBase* CreateCucFind25UI(hom::HOMRoom* room, ui::UIWidget* panel);
