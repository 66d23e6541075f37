#include "game/screens/cuc_pause_ui.h"

#include <algorithm>
#include <memory>

#include "shell/game_app.h"
#include "core/log.h"
#include "game/screens/cuc_play_state.h"
#include "game/screens/cuc_strategy_guide.h"
#include "game/screens/cuc_tutorial.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/state/hom_game_state.h"
#include "hom/story/hom_help_popup.h"
#include "ui/ui_auto_arrange.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace {

std::unique_ptr<CucPauseUI>& PauseSlot() {
  static std::unique_ptr<CucPauseUI> slot;
  return slot;
}

std::unique_ptr<CucLoseFocusUI>& LoseFocusSlot() {
  static std::unique_ptr<CucLoseFocusUI> slot;
  return slot;
}

std::unique_ptr<CucLevelCheatUI>& LevelCheatSlot() {
  static std::unique_ptr<CucLevelCheatUI> slot;
  return slot;
}

ui::UIWidget* RegisterPanel(const char* file) {
  gameflow::UIPopup* popup =
      hom::HOMPopupManager::Instance().RegisterPopup(file, nullptr, nullptr, nullptr, 0);
  return popup ? popup->panel : nullptr;
}

// A level won and left before its end led on keeps what its end gives.
void KeepEndOfLeftLevel() {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (auto* play = dynamic_cast<CucPlayState*>(flow.GetCurrentState())) play->KeepEndOfLeftGame();
}

// Closes the guide's pages and starts closing every overlay: the screen is being left.
void LeaveScreen() {
  CucStrategyGuide::Instance().CloseAll();
  hom::HOMPopupManager::Instance().CloseAll(true);
}

ui::EventDelegate PauseDelegate(CucPauseUI* pause, int index) {
  switch (index) {
    case 0:
      return ui::EventDelegate::Make<&CucPauseUI::OnResume>(pause);
    case 1:
      return ui::EventDelegate::Make<&CucPauseUI::OnSettings>(pause);
    case 2:
      return ui::EventDelegate::Make<&CucPauseUI::OnHelp>(pause);
    case 3:
      return ui::EventDelegate::Make<&CucPauseUI::OnMainMenu>(pause);
    case 4:
      return ui::EventDelegate::Make<&CucPauseUI::OnBackToShop>(pause);
    default:
      return ui::EventDelegate::Make<&CucPauseUI::OnGuide>(pause);
  }
}

}  // namespace

// --- CucPauseUI ------------------------------------------------------------------------------

CucPauseUI& CucPauseUI::Instance() {
  std::unique_ptr<CucPauseUI>& slot = PauseSlot();
  if (!slot) slot = std::make_unique<CucPauseUI>();
  return *slot;
}

void CucPauseUI::ResetInstance() {
  PauseSlot().reset();
}

CucPauseUI::CucPauseUI() {
  watch_.Watch(&panel_);
  for (ui::UIWidget*& button : buttons_) watch_.Watch(&button);
  panel_ = RegisterPanel(kPanelFile);
  if (!panel_) return;
  std::vector<ui::UIWidget*> found;
  for (int i = 0; i < kButtonCount; ++i) {
    buttons_[i] = panel_->FindByNameF("button%i", i + 1);
    if (!buttons_[i]) continue;
    buttons_[i]->SetEventDelegate(ui::kEventLmbRelease, PauseDelegate(this, i));
    found.push_back(buttons_[i]);
  }
  if (found.empty()) return;
  buttonsTop_ = found.front()->GetRelativePos().y;
  float bottom = 0.0f;
  for (ui::UIWidget* button : found) {
    buttonsTop_ = std::min(buttonsTop_, button->GetRelativePos().y);
    bottom = std::max(bottom, button->GetRelativePos().y + button->size.y);
  }
  foot_ = panel_->size.y - bottom;
  ui::UIAutoArrange::Add(kPopupName, 2, 0);
  ui::UIAutoArrange::AddWidgets(kPopupName, found, true);
}

ui::UIWidget* CucPauseUI::GetButton(int number) const {
  return number >= 1 && number <= kButtonCount ? buttons_[number - 1] : nullptr;
}

// A screen a player can close that lies above the game and this menu: Escape closes it
// first (the settings opened from the menu, the help, the strategy guide), one at a time.
bool CucPauseUI::CloseScreenOnTop() {
  gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup();
  if (!top || !top->IsVisible() || top->panel == panel_) return false;
  hom::HOMHelpPopup* help = hom::GetHelpPopup();
  CucStrategyGuide& guide = CucStrategyGuide::Instance();
  if (help && help->GetPanel() && help->GetPanel() == top->panel) {
    help->Hide();
  } else if (guide.IsOpen()) {
    guide.CloseAll();
  } else if (!top->closeWidget.empty()) {
    top->CloseFromWidget();
  } else {
    return false;
  }
  return true;
}

void CucPauseUI::Show() {
  if (CloseScreenOnTop()) return;
  // Escape again while the menu is up takes it away, on every screen alike.
  if (IsShown()) {
    OnResume(ui::kEventLmbRelease, nullptr);
    return;
  }
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
  open_ = true;
  if (IsTutorialOn()) CucTutorial::Instance().DismissPrompt();
  const std::string state = gameflow::GameFlowManager::Instance().GetCurrentStateName();
  if (buttons_[4]) buttons_[4]->SetVisible(state != "shop");
  if (buttons_[5]) buttons_[5]->SetVisible(state == "play");
  ui::UIAutoArrange::Arrange(kPopupName);
  FitPanel();
}

// The arrangement centres the shown buttons in the room all six take: with some hidden (the
// shop, the map) the panel would stand empty above and below them. They move up under the
// title instead, and the panel loses the room they leave.
void CucPauseUI::FitPanel() {
  if (!panel_) return;
  float top = 0.0f;
  bool any = false;
  for (ui::UIWidget* button : buttons_) {
    if (!button || !button->Visible) continue;
    const float y = button->GetRelativePos().y;
    top = any ? std::min(top, y) : y;
    any = true;
  }
  if (!any) return;
  const float slack = std::max(0.0f, top - buttonsTop_);
  float bottom = 0.0f;
  for (ui::UIWidget* button : buttons_) {
    if (!button || !button->Visible) continue;
    button->SetPos(button->GetRelativePos() - Vec2(0.0f, slack));
    bottom = std::max(bottom, button->GetRelativePos().y + button->size.y);
  }
  panel_->SetSize(Vec2(panel_->size.x, bottom + foot_));
}

void CucPauseUI::OnResume(int32_t, ui::UIWidget*) {
  VLOG(MSG_COMMENT, "Closing the pause menu");
  Close();
}

bool CucPauseUI::IsShown() const {
  return open_ && panel_ && panel_->Visible;
}

void CucPauseUI::Close() {
  open_ = false;
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
}

void CucPauseUI::OnSettings(int32_t eventId, ui::UIWidget* widget) {
  // The settings open over the menu, which stays under them: closing the settings (their
  // button or Escape) leads back to the menu, as the help does, one screen at a time.
  if (g_app) {
    if (GameSettings* settings = g_app->GetSettings()) settings->OpenSettings(eventId, widget);
  }
}

void CucPauseUI::OnHelp(int32_t, ui::UIWidget*) {
  // The help opens over the menu: its Close leads back to the menu.
  if (hom::HOMHelpPopup* help = hom::GetHelpPopup()) help->ShowCurrent();
}

void CucPauseUI::OnMainMenu(int32_t, ui::UIWidget*) {
  KeepEndOfLeftLevel();
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  gameflow::GameState* current = flow.GetCurrentState();
  auto* game = dynamic_cast<hom::HOMGameState*>(current);
  if (game && current->GetTypeName() == "cuc_game_state") {
    game->SetNextState("MainMenu", -1.0f, false);
  } else {
    flow.TransitionTo("fade", "MainMenu", std::string(), gameflow::TransitionCallback());
  }
  LeaveScreen();
}

void CucPauseUI::OnBackToShop(int32_t, ui::UIWidget*) {
  KeepEndOfLeftLevel();
  gameflow::GameFlowManager::Instance().TransitionTo("fade", "shop", std::string(),
                                                     gameflow::TransitionCallback());
  LeaveScreen();
}

void CucPauseUI::OnGuide(int32_t, ui::UIWidget*) {
  CucStrategyGuide& guide = CucStrategyGuide::Instance();
  if (guide.IsOpen()) {
    guide.CloseAll();
    Close();
    return;
  }
  // The guide opens over the menu, which stays under it: closing the guide (its button or
  // Escape) leads back to the menu, as the settings and the help do.
  guide.ShowPage(std::string(), std::string());
}

// --- CucLoseFocusUI --------------------------------------------------------------------------

CucLoseFocusUI& CucLoseFocusUI::Instance() {
  std::unique_ptr<CucLoseFocusUI>& slot = LoseFocusSlot();
  if (!slot) slot = std::make_unique<CucLoseFocusUI>();
  return *slot;
}

void CucLoseFocusUI::ResetInstance() {
  LoseFocusSlot().reset();
}

CucLoseFocusUI::CucLoseFocusUI() {
  watch_.Watch(&panel_);
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().AddPopup(kPanelFile, "");
  panel_ = popup ? popup->panel : nullptr;
  if (panel_) {
    panel_->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&CucLoseFocusUI::OnClick>(this));
  }
}

void CucLoseFocusUI::Show() {
  if (hom::HOMPopupManager::Instance().visiblePopupCount != 0) return;
  gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, gameflow::PopupDoneCallback(), true,
                                                 true);
}

void CucLoseFocusUI::OnClick(int32_t, ui::UIWidget*) {
  gameflow::UIPopupManager::Instance().HidePopup(kPopupName, gameflow::PopupDoneCallback(), false);
}

// --- CucLevelCheatUI -------------------------------------------------------------------------

CucLevelCheatUI& CucLevelCheatUI::Instance() {
  std::unique_ptr<CucLevelCheatUI>& slot = LevelCheatSlot();
  if (!slot) slot = std::make_unique<CucLevelCheatUI>();
  return *slot;
}

void CucLevelCheatUI::ResetInstance() {
  LevelCheatSlot().reset();
}

CucLevelCheatUI::CucLevelCheatUI() {
  watch_.Watch(&panel_);
  watch_.Watch(&list_);
  panel_ = RegisterPanel(kPanelFile);
  if (panel_) list_ = dynamic_cast<ui::UIListWidget*>(panel_->FindByName("list"));
}

ui::UIListWidget* CucLevelCheatUI::GetList() const {
  return static_cast<ui::UIListWidget*>(list_);
}

void CucLevelCheatUI::Show(hom::HOMRoom* /*room*/) {
  ui::UIListWidget* list = GetList();
  if (!list) return;
  if (!hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false)) return;
  list->Clear();
  list->clickHandler = &CucLevelCheatUI::OnSelect;
  list->clickWord = 0;
  rows_.clear();
  hom::RoomData::Instance().Records().ForEach(
      [](hom::RoomInfo* record, void* user) {
        auto* self = static_cast<CucLevelCheatUI*>(user);
        if (!record) return;
        const int32_t row = self->GetList()->AddRow(record->Name, -1);
        self->GetList()->SetCellData(static_cast<uint32_t>(self->rows_.size()), row, 0);
        self->rows_.push_back(record);
      },
      this);
}

void CucLevelCheatUI::OnSelect(ui::UIListRow* row, bool, ui::UIListWidget*, uint32_t) {
  if (!row || !LevelCheatSlot()) return;
  Instance().Select(static_cast<int32_t>(row->userData));
}

void CucLevelCheatUI::Select(int32_t row) {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || !rows_[static_cast<size_t>(row)]) {
    return;
  }
  // The room current now: the one that was current when the list opened may have gone.
  hom::HOMGameState* state = hom::HOMGameState::Current();
  hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
  if (room) state->RequestRoom(rows_[static_cast<size_t>(row)]->Name);
  hom::HOMPopupManager::Instance().CloseAll(true);
}
