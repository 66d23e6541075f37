// The picky customer ("ho_pickycustomer"): one customer at a time describes what it wants in
// three clues; each find pays PICKYCUSTOMER_MONEY and the next request follows at once. Its
// panel "ui_pickycustomer" is the game screen's sub-panel 4; the customer's picture survives a
// close in game variable 9.
#pragma once

#include <cstdint>
#include <string>

#include "hom/minigame/hom_minigame_ho_subset.h"
#include "hom/minigame/hom_minigame_ui.h"

class CucMinigamePickyCustomer : public hom::HOMMinigameHOSubset {
 public:
  static constexpr const char* kUIType = "ui_pickycustomer";

  using hom::HOMMinigameHOSubset::HOMMinigameHOSubset;

  std::string GetForcedUIType() override { return kUIType; }
  int32_t SubsetSize() override { return 1; }
  bool RefillOnFound() override { return true; }
  bool WantsDefaultEndDelay() override { return true; }
  int32_t OnClick(const hom::HOMMinigameClick& click) override;
  void FoundItem(hom::HOMItem* item, const hom::GroupInfo* group) override;
  int32_t HintItem(hom::HOMItem** out) override;

 private:
  // The cursor manager's counter that blocks clicks on minigame items.
  static constexpr int32_t kClickBlockCounter = 6;

  // A listed ware (or member of an incomplete group) that waits in the pool while another is
  // asked for.
  bool IsWaitingWare(hom::HOMItem* item);
};

class CucPickyCustomerUI : public hom::HOMMinigameUIBase {
 public:
  static constexpr int kPanelIndex = 4;
  static constexpr const char* kKind = "ui_pickycustomer";

  struct Clue {
    ui::UIWidget* widget = nullptr;
    ui::UIWidget* textWidget = nullptr;
    std::string text;
  };

  CucPickyCustomerUI(hom::HOMRoom* room, ui::UIWidget* panel);

  void Load() override;
  void Open() override;
  void Close() override;
  void Update(float dt) override;
  void OnComplete() override { completed_ = true; }
  bool ShowsItemList() override { return true; }
  void SetItemList(hom::MinigameListRecord** records, int32_t count, bool flag) override;
  bool GetEntryPosition(const std::string& name, Vec2& out) override;

  const Clue& GetClue(int index) const { return clues_[index]; }
  const std::string& GetRequest() const { return request_; }
  int32_t GetPicture() const { return picture_; }
  bool IsRefreshPending() const { return refreshPending_; }
  ui::UIWidget* GetRoller(int index) const { return rollers_[index]; }

 private:
  Clue clues_[3];
  std::string request_;
  bool refreshPending_ = false;
  bool completedView_ = false;
  ui::UIWidget* rollers_[2] = {};
  bool instantCounters_ = true;
  ui::UIWidget* icon_ = nullptr;
  int32_t picture_ = 0;
  bool completed_ = false;
};

hom::HOMMinigameBase* CreatePickyCustomer(hom::HOMRoom* room);
hom::HOMMinigameUIBase* CreateCucPickyCustomerUI(hom::HOMRoom* room, ui::UIWidget* panel);
