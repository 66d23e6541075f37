/*
 * Implements the in-game screens' shared base and the switches between screens. Enter stamps the
 * clock's time and hands the state to the tutorial when tutorials are on; Exit adds the seconds
 * since that stamp to the time played, so each Exit pairs with the Enter before it. Update and
 * both render passes run the framework's step first, then the game UI and the tutorial. Every
 * switch finds its target through CucSwitchTo, which either queues the change on the from-state or
 * starts a "fade" transition at once, and then queues a room name on the target. CucWidgetWatch
 * listens to the UI manager's widget-destroyed event and nulls any watched slot that still holds
 * the destroyed widget.
 */
#include "game/screens/cuc_game_state.h"

#include <algorithm>

#include "core/log.h"
#include "game/screens/cuc_dev_menu.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "platform/win32/messages.h"
#include "ui/console.h"
#include "ui/debug_menu.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// The switches' common steps: false when the target is not registered.
hom::HOMGameState* CucSwitchTo(const char* target, hom::HOMGameState* from) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // A registered state that is not a HOMGameState also gives null, so it is treated like an
  // unregistered one.
  auto* state = dynamic_cast<hom::HOMGameState*>(flow.Find(target));
  if (!state) return nullptr;
  // The target is returned even when it is already current, so the caller still queues a name on
  // it without a new transition.
  if (flow.GetCurrentState() != state) {
    if (from) {
      // With a from-state the change is queued on the leaving state rather than started here.
      from->SetNextState(state->GetName(), -1.0f, false);
    } else {
      flow.TransitionTo("fade", state->GetName(), std::string(), gameflow::TransitionCallback());
    }
  }
  return state;
}

}  // namespace

std::time_t CucClock::Now() const {
  return std::time(nullptr);
}

const CucClock& CucClock::System() {
  // Function-local static: built on the first call and shared by every state whose clock was not
  // replaced through SetClock.
  static const CucClock clock;
  return clock;
}

bool IsTutorialOn() {
  // Only the value 1 means on; every other value, 0 included, means off.
  return GetGameVariable(kVarTutorials) == 1;
}

void CompleteTutorialStep(int step) {
  CucTutorial::CompleteStep(step);
}

// --- CucWidgetWatch ---------------------------------------------------------------------------

CucWidgetWatch::CucWidgetWatch() {
  // Registers at construction; after the UI manager drops its listeners, Listen must be called
  // again.
  Listen();
}

CucWidgetWatch::~CucWidgetWatch() {
  // The callback's user pointer is this object, so it must be unregistered before the slots vector
  // is freed.
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
}

void CucWidgetWatch::Listen() {
  ui::UIManager::Instance().widgetDestroyed.Register(this, &CucWidgetWatch::OnWidgetGone, this);
}

void CucWidgetWatch::Watch(ui::UIWidget** slot) {
  // A slot watched twice is kept once.
  if (std::find(slots_.begin(), slots_.end(), slot) == slots_.end()) slots_.push_back(slot);
}

void CucWidgetWatch::Unwatch(ui::UIWidget** slot) {
  slots_.erase(std::remove(slots_.begin(), slots_.end(), slot), slots_.end());
}

void CucWidgetWatch::OnWidgetGone(ui::UIWidget* widget, void* user) {
  // The static callback reaches its watcher through the user pointer given at registration, and it
  // only compares pointers, never touching the widget.
  for (ui::UIWidget** slot : static_cast<CucWidgetWatch*>(user)->slots_) {
    if (*slot == widget) *slot = nullptr;
  }
}

// --- CucGameState -----------------------------------------------------------------------------

CucGameState::CucGameState(camera::AbstractCamera* camera, const std::string& panelFile)
    : hom::HOMGameState(camera, panelFile, "", "") {
  showFrameRate = false;
}

CucGameState::~CucGameState() = default;

bool CucGameState::Enter() {
  hom::HOMGameState::Enter();
  showFrameRate = false;
  // Stamped after the framework's Enter; Exit subtracts this stamp from the clock's time.
  enterTime_ = clock_->Now();
  if (IsTutorialOn()) CucTutorial::Instance().SetState(this);
  return true;
}

bool CucGameState::Exit() {
  hom::HOMGameState::Exit();
  // Only a forward difference counts: a clock set back adds nothing.
  AddTimePlayed(static_cast<int64_t>(clock_->Now() - enterTime_));
  if (IsTutorialOn()) {
    if (CucTutorial* tutorial = CucTutorial::Existing()) tutorial->OnStateLeave(this);
  }
  return true;
}

bool CucGameState::Update(float dt) {
  hom::HOMGameState::Update(dt);
  CucGameUI::Instance().Update(dt);
  if (IsTutorialOn()) CucTutorial::Instance().Update(dt);
  return true;
}

bool CucGameState::RenderBelowUI() {
  hom::HOMGameState::RenderBelowUI();
  if (IsTutorialOn()) CucTutorial::Instance().RenderUnderPanels(position, scale);
  return true;
}

bool CucGameState::RenderAboveUI() {
  hom::HOMGameState::RenderAboveUI();
  if (IsTutorialOn()) CucTutorial::Instance().Render(position, scale);
  return true;
}

void CucGameState::BuildDebugMenu() {
  hom::HOMGameState::BuildDebugMenu();
  // The font is set again after both building and removing items, so the debug menu keeps the
  // game's font either way.
  dd::DebugMenu::Instance().SetFont(kCucDevMenuFont);
}

void CucGameState::RemoveDebugMenuItems() {
  hom::HOMGameState::RemoveDebugMenuItems();
  dd::DebugMenu::Instance().SetFont(kCucDevMenuFont);
}

void CucGameState::OnKeyDown(const input::KeyRecord& key) {
  // While the console is open, keys go to it alone: neither Escape nor the framework's handler
  // sees them.
  if (console::Console::Instance().open) return;
  // Escape closes what is open over the screen first (the tutorial's bubble, drawn over
  // everything; a box, a board, a story); with nothing open it pauses.
  if (key.code == VK_ESCAPE) {
    CucTutorial* tutorial = IsTutorialOn() ? CucTutorial::Existing() : nullptr;
    if (tutorial && tutorial->AnswerEscape()) return;
    if (!StepBack()) CucPauseUI::Instance().Show();
    return;
  }
  hom::HOMGameState::OnKeyDown(key);
}

// --- switches ---------------------------------------------------------------------------------

void GoToMainMenuState(int32_t, ui::UIWidget*) {
  // Starts the fade at once because there is no from-state to queue on; the event id and sender
  // are ignored, so this can serve directly as a UI event handler.
  gameflow::GameFlowManager::Instance().TransitionTo("fade", "MainMenu", std::string(),
                                                     gameflow::TransitionCallback());
}

void GoToCutsceneState(const std::string& step, hom::HOMGameState* from) {
  hom::HOMGameState* state = CucSwitchTo("cutscene", from);
  // An empty step queues no room, and the cutscene keeps whatever it had.
  if (state && !step.empty()) state->SetNextRoom(step, -1.0f, false);
}

bool GoToPendingStory(hom::HOMGameState* from) {
  const CucStoryboardInfo* story = CucStoryboardData::Instance().GetNextPendingStory();
  // Both checks come before anything is logged or queued, so false means nothing changed and the
  // caller goes on with its own switch.
  if (!story || !gameflow::GameFlowManager::Instance().Find("cutscene")) return false;
  VLOG(MSG_COMMENT, "Story " << story->Name << " is due and was never played: it plays now");
  GoToCutsceneState(story->Name, from);
  return true;
}

void GoToGameMapState(const std::string& location, hom::HOMGameState* from) {
  hom::HOMGameState* state = CucSwitchTo("gamemap", from);
  if (!state) return;
  std::string name = location;
  // With no location named, the map data's current location is used; when there is none either, no
  // room is queued.
  if (name.empty()) {
    if (const CucGameMapInfo* current = CucGameMapData::Instance().GetCurrentLocation()) {
      name = current->Name;
    }
  }
  if (!name.empty()) state->SetNextRoom(name, -1.0f, false);
}

void GoToShopState(const std::string& shop, hom::HOMGameState* from) {
  hom::HOMGameState* state = CucSwitchTo("shop", from);
  if (!state) return;
  std::string name = shop;
  // Without a name the shop loaded last is shown again.
  if (name.empty()) {
    // Only a CucGameState answers GetLoadedName; for a CucPlainGameState it is the name last
    // passed to Load.
    if (auto* screen = dynamic_cast<CucGameState*>(state)) name = screen->GetLoadedName();
  }
  if (!name.empty()) state->SetNextRoom(name, -1.0f, false);
}

void GoToPlayState(const std::string& game, bool resumed, hom::HOMGameState* from) {
  hom::HOMGameState* state = CucSwitchTo("play", from);
  if (state && !game.empty()) state->SetNextRoom(game, -1.0f, false);
  // The resumed flag is set even when the game name is empty.
  if (auto* screen = dynamic_cast<CucGameState*>(state)) screen->SetResumed(resumed);
}
