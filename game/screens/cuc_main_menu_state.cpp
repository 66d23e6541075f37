/*
 * Runs the title screen. Entering it ends the Demo branch, finds the player-name widget once, and
 * then either shows the current profile or opens profile creation when there are no profiles yet.
 * The play button leads to profile creation, straight on when a play mode is already stored, or to
 * the mode question, whose answers store 1 or 2. Choosing only sets shopSelectionPending_ and
 * closes the popups. OnUpdate consumes that flag on a later frame, closes the popups again and
 * opens the shop selection.
 */
#include "game/screens/cuc_main_menu_state.h"

#include "shell/game_app.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_level_end.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/screens/cuc_select_shop_ui.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "platform/win32/messages.h"
#include "ui/console.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

CucMainMenuState::CucMainMenuState(camera::AbstractCamera* camera)
    : hom::HOMGameState(camera, kPanelFile, "", "") {
  showFrameRate = false;
  // The player-name pointer is put under watch_ here, before Enter ever fills it.
  watch_.Watch(&playerName_);
  SetWidgetCallback("PLAY_GAME", ui::EventDelegate::Make<&CucMainMenuState::OnPlay>(this),
                    ui::kEventLmbRelease);
}

CucMainMenuState::~CucMainMenuState() = default;

bool CucMainMenuState::Enter() {
  // Whatever the Demo's rooms started ends here: the story's side of the player again.
  CucDemoBranch::Instance().Leave();
  hom::HOMGameState::Enter();
  shopSelectionPending_ = false;
  hom::HOMCursorManager::Instance().SetCursor(0, false, false);
  // The widget is looked up only in the first panel, and only while none has been found yet; later
  // entries keep the one already found.
  if (!playerName_ && !GetPanels().empty() && GetPanels().front()) {
    playerName_ = GetPanels().front()->FindByName("PlayerName");
  }
  GameRMS* rms = GameRMS::Instance();
  // Without the record store the screen shows no profile and asks for none.
  if (!rms) return true;
  if (rms->GetRecord().profileCount > 0) {
    RefreshProfile();
    hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
    // The console is enabled only in developer mode; when there is no options object it stays
    // disabled.
    console::Console::Instance().SetDisabled(!(options && options->IsDeveloperMode()));
  } else if (g_app && g_app->GetSettings()) {
    // A first start asks for the player's name before anything else.
    g_app->GetSettings()->OpenCreateProfile();
  }
  return true;
}

void CucMainMenuState::RefreshProfile() {
  GameRMS* rms = GameRMS::Instance();
  if (rms) {
    const int32_t current = rms->GetRecord().currentProfile;
    // A current index outside 0..profileCount-1, such as -1, leaves the name and time untouched.
    // The pet sync and the resets below still run, even with no record store.
    if (current >= 0 && current < rms->GetRecord().profileCount) {
      if (playerName_) {
        playerName_->SetText(rms->GetProfileOrDummy()->name);
        playerName_->RefreshText();
      }
      if (ui::UIWidget* profile = ui::UIManager::Instance().FindPanel("profile")) {
        if (ui::UIWidget* label = profile->FindByName("game_time_label")) {
          label->SetText(util::SecondsToClockText(GetGameVariable(kVarTotalSeconds)));
        }
      }
    }
  }
  // The profile's pet (or none) becomes the current pet.
  auto* store = CucGameRMS::Instance();
  pet::Pet* pet = store ? store->GetPet() : nullptr;
  // The pet is set only when it differs, so re-entering with the same pet does not set it again.
  if (pet != CucPetManager::Instance().GetPet()) CucPetManager::Instance().SetPet(pet);
  // A game of the previous player must not show its summary or its burst to the next one.
  CucGameSummaryUI::Instance().ResetForProfile();
  CucCompletedUI::Instance().Reset();
}

void CucMainMenuState::OnPlay(int32_t, ui::UIWidget*) {
  GameRMS* rms = GameRMS::Instance();
  // With no record store this check passes and play goes on.
  if (rms && rms->GetRecord().profileCount < 1) {
    if (g_app && g_app->GetSettings()) g_app->GetSettings()->OpenCreateProfile();
    return;
  }
  // A nonzero stored mode skips the question, since 0 means no mode has been chosen yet.
  if (GetGameVariable(kVarPlayMode) != 0) {
    hom::HOMPopupManager::Instance().CloseAll(true);
    shopSelectionPending_ = true;
    return;
  }
  CucGameModeUI::Instance().Show(
      CucGameModeUI::Choice::Make<&CucMainMenuState::OnTimedMode>(this),
      CucGameModeUI::Choice::Make<&CucMainMenuState::OnUntimedMode>(this));
}

void CucMainMenuState::ChooseMode(int32_t mode) {
  // 1 is timed and 2 is untimed; the log line reads any other value as untimed.
  VLOG(MSG_COMMENT, (mode == 1 ? "Selected TIMED MODE" : "Selected UNTIMED MODE"));
  SetGameVariable(kVarPlayMode, mode);
  hom::HOMPopupManager::Instance().CloseAll(true);
  shopSelectionPending_ = true;
}

void CucMainMenuState::OnTimedMode(int32_t, ui::UIWidget*) {
  ChooseMode(1);
}

void CucMainMenuState::OnUntimedMode(int32_t, ui::UIWidget*) {
  ChooseMode(2);
}

void CucMainMenuState::OnUpdate(float, bool) {
  if (!shopSelectionPending_) return;
  // The flag is cleared first, so each choice opens the shop once, one frame after the choice and
  // after a second close of the popups.
  shopSelectionPending_ = false;
  hom::HOMPopupManager::Instance().CloseAll(false);
  CucSelectShopUI::Instance().Show();
}

void CucMainMenuState::OnKeyDown(const input::KeyRecord& key) {
  // While the console is open it takes every key, and nothing reaches the base state.
  if (console::Console::Instance().open) return;
  // Escape takes back the play-mode question, as its Cancel does.
  if (key.code == VK_ESCAPE && CucGameModeUI::Instance().Cancel()) return;
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  const input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  // Ctrl+Shift+W in developer mode fades to "welleditor", and the key then stops here instead of
  // reaching the base state.
  if (key.code == 'W' && options && options->IsDeveloperMode() &&
      keyboard.IsKeyDown(VK_CONTROL) && keyboard.IsKeyDown(VK_SHIFT)) {
    gameflow::GameFlowManager::Instance().TransitionTo("fade", "welleditor", std::string(),
                                                       gameflow::TransitionCallback());
    return;
  }
  hom::HOMGameState::OnKeyDown(key);
}
