/*
 * The find-25 panel takes over the game screen's sub-panel kPanelIndex in place of the panel named
 * by the minigame's row. It writes the searched group's description into "item_name" and splits
 * the count still left into two roller digits. Load binds these widgets and must run before
 * SetItemList can show anything. Open clears allFound_ and sets firstUpdate_, so the first counter
 * set after each opening differs from the later ones. Once SetItemList sees its search all found,
 * Update asks any other unsolved minigame open above this one to close.
 */
#include "game/minigames/cuc_minigame_find25.h"

#include "core/log.h"
#include "game/screens/cuc_game_ui.h"
#include "hom/data/hom_data_groups.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_open_minigames.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

CucFind25UI::CucFind25UI(hom::HOMRoom* room, ui::UIWidget* panel)
    : hom::HOMMinigameUIBase(room, panel) {
  kindName = kKind;
}

CucFind25UI::~CucFind25UI() = default;

void CucFind25UI::Load() {
  // The panel is the game screen's, not the one named by the minigame's row.
  panel = CucGameUI::Instance().GetPanelWidget(kPanelIndex);
  if (!panel) return;
  name_ = panel->FindByName("item_name");
  for (int i = 0; i < 2; ++i) {
    // The rollers "find_num1" and "find_num2" hold the tens and the units; a missing one stays
    // null and SetItemList skips it through its dynamic_cast.
    rollers_[i] = panel->FindRoller("find_num" + std::to_string(i + 1));
  }
}

void CucFind25UI::Open() {
  CucGameUI::Instance().ShowMinigamePanel(kPanelIndex);
  firstUpdate_ = true;
  allFound_ = false;
}

void CucFind25UI::Close() {
  hom::HOMMinigameUIBase::Close();
  CucGameUI::Instance().ShowMinigamePanel(0);
}

void CucFind25UI::Update(float dt) {
  hom::HOMMinigameUIBase::Update(dt);
  if (!allFound_) return;
  // A search still open above a completed find-25 is asked to leave.
  hom::HOMMinigameBase* top = hom::HOMOpenMinigames::Instance().Top();
  if (top && top != minigame && !top->closeRequested && !top->solved) top->closeRequested = true;
}

void CucFind25UI::SetItemList(hom::MinigameListRecord** records, int32_t count, bool) {
  // More than one record only logs a comment; the first record is still used.
  if (count >= 2) {
    VLOG(MSG_COMMENT, "Updating find25 UI... why is there more than one item set??");
  } else if (count < 1 || !records) {
    VLOG(MSG_WARNING, "Warning!!! Can't update find25 UI, no list items to update!!!");
    return;
  }
  const hom::MinigameListRecord* entry = records[0];
  if (!entry) return;
  if (name_) {
    if (const hom::GroupInfo* group = hom::GroupData::Instance().Find(entry->key)) {
      name_->SetText(group->Description);
    }
  }
  // A negative count shows as 0, and only the last two digits show: 125 left gives digits 2 and 5.
  const int32_t left = entry->left < 0 ? 0 : entry->left;
  const int32_t digits[2] = {(left / 10) % 10, left % 10};
  for (int i = 0; i < 2; ++i) {
    if (auto* roller = dynamic_cast<ui::UIRollerWidget*>(rollers_[i])) {
      // firstUpdate_ is true only on the first call after Open, so only that call passes true.
      roller->SetCurrent(digits[i], firstUpdate_);
    }
  }
  firstUpdate_ = false;
  auto* search = dynamic_cast<hom::HOMMinigameHO*>(minigame);
  // A minigame that is not an HOMMinigameHO never sets allFound_, so Update then requests no
  // close.
  allFound_ = search && search->IsAllFound();
}

bool CucFind25UI::GetEntryPosition(const std::string&, Vec2& out) {
  if (!name_) return false;
  // Every entry name maps to the centre of the name widget.
  out = name_->position + name_->size * 0.5f;
  return true;
}

hom::HOMMinigameUIBase* CreateCucFind25UI(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new CucFind25UI(room, panel);
}
