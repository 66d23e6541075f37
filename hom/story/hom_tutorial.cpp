/*
 * Implements the tutorial engine and its framework layer. A factory keyed by each step's type
 * turns step data into an event. Each Tick, the runner updates the current event: it polls a named
 * condition from the condition tester, runs a named action when triggered, and ends by its own
 * kind's rule. The runner then builds the next step from the queued name or the step's Next, and
 * stops when no name is left. The three registries are created on demand in function-local slots
 * that can be reset. The hom part adds framework condition tests, an action that runs room or item
 * actions, and message, overlay and dialog step kinds. It also adds HOMTutorial, which records the
 * current instance, holds back ticks while the scene, popups or transitions are busy, and saves
 * the step name on each advance.
 */
#include "hom/story/hom_tutorial.h"

#include <utility>

#include "core/file_system.h"
#include "core/string_util.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/room/hom_action.h"
#include "hom/room/hom_dialog.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/story/hom_chapters.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_tutorial_message_overlay.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_scene_view.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/data/hom_data_minigames.h"
#include "ui/step_list.h"
#include "ui/ui_manager.h"

namespace tutorial {

namespace {

// Poll intervals below this count as none: the countdown is skipped and the condition is tested
// every frame.
constexpr float kTutPollMinimum = 0.000001f;

// --- The engine's boxes ---------------------------------------------------------------------

bool TutEngineShowPrompt(const std::u16string& nameText, const std::u16string& message,
                         const std::u16string& button, const ui::EventDelegate& onOk) {
  // Returns whether a box was made; TutorialPrompt keeps this to decide whether its destructor
  // must rewire the box.
  return gameflow::UIPopupManager::Instance().ShowPrompt(nameText, message, button, onOk, false,
                                                         true) != nullptr;
}

bool TutEngineShowYesNo(const std::u16string& message, const ui::EventDelegate& onYes,
                        const ui::EventDelegate& onNo, const std::u16string& yes,
                        const std::u16string& no) {
  return gameflow::UIPopupManager::Instance().ShowYesNo(message, onYes, onNo, false, yes, no,
                                                        true) != nullptr;
}

void TutHidePromptBox(int32_t, ui::UIWidget*) {
  gameflow::UIPopupManager::Instance().HidePopup("Prompt", gameflow::PopupDoneCallback(), false);
}

// The OK button then only closes the box: the step it was shown for is gone.
void TutEngineForgetPrompt() {
  // Called from TutorialPrompt's destructor, so the OK button no longer leads to the deleted step.
  gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().GetPopup("Prompt", false);
  if (!box) return;
  ui::EventDelegate hide;
  hide.BindFunction(&TutHidePromptBox);
  box->SetWidgetCallback("btn_ok", hide, ui::kEventLmbRelease);
}

void TutHideYesNoBox(int32_t, ui::UIWidget*) {
  gameflow::UIPopupManager::Instance().HidePopup("YesNo", gameflow::PopupDoneCallback(), false);
}

// Both buttons then only close the box.
void TutEngineForgetYesNo() {
  gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().GetPopup("Yesno", false);
  if (!box) return;
  ui::EventDelegate hide;
  hide.BindFunction(&TutHideYesNoBox);
  box->SetWidgetCallback("YesWidget", hide, ui::kEventLmbRelease);
  box->SetWidgetCallback("NoWidget", hide, ui::kEventLmbRelease);
}

// --- Engine condition tests -----------------------------------------------------------------

bool TutPopupShowing(const std::string& name) {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().GetPopup(name, false);
  // A popup counts as showing while its panel is visible or still has movers, so popup_close waits
  // until a closing animation has finished.
  return popup && popup->panel && (popup->panel->Visible || popup->panel->HasMovers());
}

bool TutTestPopupOpen(const std::string& data, TutorialEvent*) {
  return TutPopupShowing(data);
}

bool TutTestPopupClose(const std::string& data, TutorialEvent*) {
  return !TutPopupShowing(data);
}

bool TutTestPanelVisible(const std::string& data, TutorialEvent*) {
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(data);
  return panel && panel->Visible;
}

bool TutTestPanelHidden(const std::string& data, TutorialEvent*) {
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(data);
  // A panel that was never loaded counts as hidden.
  return !panel || !panel->Visible;
}

bool TutTestGameState(const std::string& data, TutorialEvent*) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // While a state transition runs, the test fails even when the name matches, so the step waits
  // until the transition ends.
  if (flow.GetTransitions().IsRunning()) return false;
  return util::EqualsNoCase(flow.GetCurrentStateName(), data);
}

template <typename Kind>
std::unique_ptr<TutorialEvent> TutMakeKind(Tutorial* owner, const TutorialInfo* info) {
  return std::make_unique<Kind>(owner, info);
}

// Each registry lives in a function-local slot: Instance builds it on demand, and after
// ResetInstance the next Instance builds a fresh one holding only the built-in entries.
std::unique_ptr<TutorialEventFactory>& TutFactorySlot() {
  static std::unique_ptr<TutorialEventFactory> factory;
  return factory;
}

std::unique_ptr<TutorialConditionTester>& TutConditionSlot() {
  static std::unique_ptr<TutorialConditionTester> tester;
  return tester;
}

std::unique_ptr<TutorialActionHandler>& TutActionSlot() {
  static std::unique_ptr<TutorialActionHandler> handler;
  return handler;
}

}  // namespace

// --- Registries -----------------------------------------------------------------------------

TutorialEventFactory& TutorialEventFactory::Instance() {
  std::unique_ptr<TutorialEventFactory>& slot = TutFactorySlot();
  if (!slot) slot = std::make_unique<TutorialEventFactory>();
  return *slot;
}

void TutorialEventFactory::ResetInstance() {
  TutFactorySlot().reset();
}

TutorialEventFactory::TutorialEventFactory() {
  // "default" ends when it triggers, "prompt" waits for its OK box, "starter" asks yes or no, and
  // "wait" is the base event, which ends only through its end condition or a repeat step.
  Register("default", &TutMakeKind<TutorialEventDefault>);
  Register("prompt", &TutMakeKind<TutorialPrompt>);
  Register("starter", &TutMakeKind<TutorialStarter>);
  Register("wait", &TutMakeKind<TutorialEvent>);
  // Building the factory also asks for the step data, so the data exists whenever the factory
  // does.
  TutorialData::Instance();
}

TutorialConditionTester& TutorialConditionTester::Instance() {
  std::unique_ptr<TutorialConditionTester>& slot = TutConditionSlot();
  if (!slot) slot = std::make_unique<TutorialConditionTester>();
  return *slot;
}

void TutorialConditionTester::ResetInstance() {
  TutConditionSlot().reset();
}

TutorialConditionTester::TutorialConditionTester() {
  Add("popup_open", &TutTestPopupOpen, false);
  Add("popup_close", &TutTestPopupClose, false);
  Add("panel_visible", &TutTestPanelVisible, false);
  Add("panel_hidden", &TutTestPanelHidden, false);
  Add("gamestate", &TutTestGameState, false);
}

void TutorialConditionTester::Add(const std::string& name, TestFn test, bool replace) {
  // Empty names are ignored. A duplicate name keeps its existing entry; with replace, only the
  // entry's function is swapped.
  if (name.empty()) return;
  if (CONDITION_TEST* entry = tests_.Find(name)) {
    if (replace) entry->test = test;
    return;
  }
  tests_.Add(name, std::make_unique<CONDITION_TEST>(CONDITION_TEST{name, test}));
}

bool TutorialConditionTester::Test(const std::string& data, const std::string& type,
                                   TutorialEvent* event, bool def) {
  // No data, no type, an unknown type or an entry without a function all return def.
  if (data.empty() || type.empty()) return def;
  CONDITION_TEST* entry = tests_.Find(type);
  if (!entry || !entry->test) return def;
  return entry->test(data, event);
}

TutorialActionHandler& TutorialActionHandler::Instance() {
  std::unique_ptr<TutorialActionHandler>& slot = TutActionSlot();
  if (!slot) slot = std::make_unique<TutorialActionHandler>();
  return *slot;
}

void TutorialActionHandler::ResetInstance() {
  TutActionSlot().reset();
}

void TutorialActionHandler::Add(const std::string& name, HandlerFn handler, bool replace) {
  if (name.empty()) return;
  if (TUTORIAL_ACTION* entry = handlers_.Find(name)) {
    if (replace) entry->handler = handler;
    return;
  }
  handlers_.Add(name, std::make_unique<TUTORIAL_ACTION>(TUTORIAL_ACTION{name, handler}));
}

void TutorialActionHandler::Run(const std::string& type, const std::string& data,
                                const std::string& target, TutorialEvent* event) {
  TUTORIAL_ACTION* entry = handlers_.Find(type);
  // Unknown action types are ignored.
  if (entry && entry->handler) entry->handler(data, target, event);
}

// --- Step events ----------------------------------------------------------------------------

TutorialEvent::TutorialEvent(Tutorial* owner, const TutorialInfo* info) : owner(owner), info(info) {
  if (info->PollInterval > 0.0f) pollTimer = math::Counter(info->PollInterval, -1.0f);
  if (info->RepeatInterval > 0.0f) {
    repeatTimer = math::Counter(info->RepeatInterval, info->RepeatInterval);
  }
}

TutorialEvent::~TutorialEvent() = default;

bool TutorialEvent::TestCondition() {
  // The default is true, so a step with no condition triggers on its first polled frame.
  return TutorialConditionTester::Instance().Test(info->ConditionData, info->ConditionType, this,
                                                  true);
}

bool TutorialEvent::TestEndCondition() {
  // The default is false, so without an end condition a triggered base step never ends this way.
  return TutorialConditionTester::Instance().Test(info->EndConditionData, info->EndConditionType,
                                                  this, false);
}

void TutorialEvent::Start() {
  started = true;
  triggered = false;
}

void TutorialEvent::Trigger() {
  triggered = true;
  if (!info->ActionData.empty() && !info->ActionType.empty()) {
    TutorialActionHandler::Instance().Run(info->ActionType, info->ActionData, info->ActionTarget,
                                          this);
  }
}

void TutorialEvent::Update(float dt) {
  // An event does nothing until Start; once triggered, it only watches its end condition.
  if (!started) return;
  if (triggered) {
    if (TestEndCondition()) ended = true;
    return;
  }
  // A held step neither counts down nor tests its condition.
  if (IsHeld()) return;
  // While the poll timer's remaining time is 0 or more, the frame only counts down; once it drops
  // below 0, the condition is tested, and a failed test reloads the timer at the end of the
  // method.
  if (pollTimer.remaining >= 0.0f && info->PollInterval >= kTutPollMinimum) {
    pollTimer.remaining -= dt;
    return;
  }
  if (TestCondition()) {
    Trigger();
    return;
  }
  // The repeat time runs only in frames whose test failed.
  if (info->RepeatInterval > 0.0f) {
    repeatTimer.remaining -= dt;
    if (repeatTimer.remaining < 0.0f) {
      // When the repeat time runs out, a step with a Repeat name queues it and ends, so the runner
      // moves to that step; otherwise the timer reloads and the step restarts in place.
      if (!info->Repeat.empty()) {
        owner->QueueStep(info->Repeat);
        ended = true;
        return;
      }
      repeatTimer.remaining = repeatTimer.duration;
      Start();
    }
  }
  // A trigger returns before this line, so only a failed test waits a full poll interval before
  // the next one.
  pollTimer.remaining = pollTimer.duration;
}

void TutorialEventDefault::Trigger() {
  TutorialEvent::Trigger();
  // This kind ends in the same frame it triggers, so the runner advances on that Tick.
  ended = true;
}

TutorialPrompt::~TutorialPrompt() {
  if (boxShown_) TutEngineForgetPrompt();
}

void TutorialPrompt::Trigger() {
  TutorialEvent::Trigger();
  // With no message, the step ends at once, after its action has run.
  if (info->Message.empty()) {
    ended = true;
    return;
  }
  // boxShown_ records whether the box was made, so the destructor rewires the OK button only in
  // that case; OnOk clears it before ending.
  boxShown_ = TutEngineShowPrompt(util::Utf8ToWide(info->Name), util::Utf8ToWide(info->Message),
                                  util::Utf8ToWide("OK_TXT"),
                                  ui::EventDelegate::Make<&TutorialPrompt::OnOk>(this));
}

void TutorialPrompt::OnOk(int32_t, ui::UIWidget*) {
  boxShown_ = false;
  ended = true;
}

TutorialStarter::~TutorialStarter() {
  // triggered is also set in the empty-message case where no box is made; TutEngineForgetYesNo
  // then finds no box and returns.
  if (triggered) TutEngineForgetYesNo();
}

void TutorialStarter::Trigger() {
  // The base Trigger is not called here, so the step's action runs only if the player accepts, in
  // OnYes.
  triggered = true;
  if (info->Message.empty()) {
    ended = true;
    return;
  }
  TutEngineShowYesNo(util::Utf8ToWide(info->Message),
                     ui::EventDelegate::Make<&TutorialStarter::OnYes>(this),
                     ui::EventDelegate::Make<&TutorialStarter::OnNo>(this),
                     util::Utf8ToWide("YES_TXT"), util::Utf8ToWide("NO_TXT"));
}

void TutorialStarter::OnYes(int32_t, ui::UIWidget*) {
  TutorialEvent::Trigger();
  owner->OnStepAccepted();
  ended = true;
}

void TutorialStarter::OnNo(int32_t, ui::UIWidget*) {
  owner->Halt();
  ended = true;
}

// --- Runner ---------------------------------------------------------------------------------

Tutorial::~Tutorial() {
  event_.reset();
}

void Tutorial::DeleteEvent() {
  event_.reset();
}

bool Tutorial::MakeEvent(const TutorialInfo* info) {
  if (!info) return false;
  // A type the factory does not know leaves event_ null and makes this return false; callers then
  // stop.
  event_ = TutorialEventFactory::Instance().Create(info->Type, this, info);
  return event_ != nullptr;
}

void Tutorial::StartEvent() {
  event_->Start();
  ApplyUILevel();
  OnStepStarted(event_.get());
}

void Tutorial::Start(const std::string& name) {
  // The current step is dropped without its End being called, and any queued name is discarded.
  DeleteEvent();
  queued_.clear();
  // Asking for the factory makes sure the built-in kinds and the step data exist before the
  // lookup.
  TutorialEventFactory::Instance();
  TutorialData& data = TutorialData::Instance();
  // With UI levels in use, the step list goes back to 0 before the first step applies its own
  // level.
  if (data.UsesUILevels) ui::UIStepList::Instance().SetStep(0, false);
  // An empty name starts at the data's first step. An unknown name leaves the runner idle with no
  // step, but it is not stopped.
  const TutorialInfo* info = name.empty() ? data.FirstStep : data.Find(name);
  if (!info) return;
  if (!MakeEvent(info)) {
    Stop();
    return;
  }
  // A held first step is started later, by Tick, once it is no longer held.
  if (!event_->IsHeld()) StartEvent();
}

void Tutorial::Advance() {
  // Once stopped, Advance does nothing.
  if (stopped_) return;
  if (queued_.empty()) {
    Stop();
    return;
  }
  // The name is taken out and queued_ emptied before the new step is made, so anything queued from
  // here on belongs to the next step.
  const std::string name = std::move(queued_);
  queued_.clear();
  if (event_) {
    // The old step's End runs before its deletion, so it can close what it opened.
    event_->End();
    event_.reset();
  }
  TutorialEventFactory::Instance();
  // A queued name missing from the data stops the tutorial.
  if (!MakeEvent(TutorialData::Instance().Find(name))) {
    Stop();
    return;
  }
  // Unlike Start, Advance starts the new step even when it is held.
  StartEvent();
}

void Tutorial::Stop() {
  if (TutorialData::Instance().UsesUILevels) ui::UIStepList::Instance().SetStep(-1, false);
  if (event_) {
    // End is called only for a step that has not ended on its own.
    if (!event_->ended) event_->End();
    event_.reset();
  }
  queued_.clear();
  stopped_ = true;
}

void Tutorial::Tick(float dt) {
  if (!event_) return;
  // This picks up a step whose start was put off because it was held.
  if (!event_->started && !event_->IsHeld()) StartEvent();
  event_->Update(dt);
  if (!event_->ended) return;
  OnStepEnded(event_.get());
  // A name queued during the step, such as a Repeat, wins over the step's Next; an empty Next
  // makes Advance stop the tutorial.
  if (queued_.empty()) queued_ = event_->info->Next;
  Advance();
}

void Tutorial::ApplyUILevel() {
  if (!TutorialData::Instance().UsesUILevels || !event_) return;
  // A negative UILevel leaves the step list as it is.
  if (event_->info->UILevel >= 0) ui::UIStepList::Instance().SetStep(event_->info->UILevel, true);
}

void Tutorial::SendToStep(uint32_t a, uint32_t b) {
  if (event_) event_->Receive(a, b);
}

void Tutorial::SendToStep2(uint32_t a, uint32_t b) {
  if (event_) event_->Receive2(a, b);
}

bool Tutorial::IsGamePaused() const {
  return event_ && event_->info->PauseGame;
}

bool Tutorial::IsNavigationBlocked() const {
  return event_ && event_->info->BlockNavigation;
}

bool Tutorial::IsClickAllowed(const std::string& name) const {
  if (!event_) return true;
  // With no step, every click is allowed; during a step, a name must be on the white list and off
  // the black list.
  return event_->info->IsWhiteListed(name) && !event_->info->IsBlackListed(name);
}

}  // namespace tutorial

namespace hom {

namespace {

HOMTutorial*& TutCurrentSlot() {
  static HOMTutorial* current = nullptr;
  return current;
}

HOMRoom* TutCurrentRoom() {
  return HOMRoomPool::Instance().CurrentRoom(HOMRoomPool::GetDefaultOwner());
}

bool TutTransitionsBusy() {
  return HOMTransitionManager::IsBusy();
}

// The record of the minigame opened last: false when no minigame is open.
bool TutTopMinigame(std::string* name, std::string* type) {
  HOMMinigameBase* top = HOMOpenMinigames::Instance().Top();
  if (!top) return false;
  // Without a data record, the name falls back to GetDataName and the type is empty, so
  // minigame_type cannot match, since empty data never reaches the test.
  if (name) *name = top->data ? top->data->Name : top->GetDataName();
  if (type) *type = top->data ? top->data->Type : std::string();
  return true;
}

void TutQueueModal(HOMOverlay* overlay) {
  HOMPopupManager::Instance().AddOverlay(overlay, true, "", "", "");
}

bool TutOverlayListed(const HOMOverlay* overlay) {
  const HOMPopupManager& manager = HOMPopupManager::Instance();
  // Both shown and pending overlays count, so End leaves alone only overlays the manager no longer
  // holds at all.
  for (const HOMPopupManager::OverlayEntry& e : manager.GetOverlays()) {
    if (e.overlay == overlay) return true;
  }
  for (const HOMPopupManager::PendingEntry& e : manager.GetPending()) {
    if (e.entry.overlay == overlay) return true;
  }
  return false;
}

// --- Framework condition tests and the action handler ---------------------------------------

bool TutTestKeyword(const std::string& data, tutorial::TutorialEvent*) {
  HOMGameRMS* store = HOMGameRMS::Instance();
  return store && store->TestKeywords(data, true);
}

bool TutItemsMayFly(tutorial::TutorialEvent* event) {
  // During a step that pauses the game, item tests run even while transitions are busy; otherwise
  // they fail until the transitions end.
  return event && event->info->PauseGame;
}

bool TutTestInventory(const std::string& data, tutorial::TutorialEvent* event) {
  if (TutTransitionsBusy() && !TutItemsMayFly(event)) return false;
  HOMInventory* inventory = HOMInventory::Current();
  return inventory && inventory->Find(data) != nullptr;
}

bool TutTestRoomItem(const std::string& data, tutorial::TutorialEvent* event) {
  if (TutTransitionsBusy() && !TutItemsMayFly(event)) return false;
  HOMRoom* room = TutCurrentRoom();
  if (!room) return false;
  HOMItem* item = FindActionRoomItem(room, data);
  // Holds when the named item is absent from the room or not shown, for example once it has been
  // taken or hidden.
  return !item || !item->IsShown();
}

bool TutTestRoom(const std::string& data, tutorial::TutorialEvent*) {
  HOMRoom* room = TutCurrentRoom();
  return room && room->Info && util::EqualsNoCase(room->Info->Name, data);
}

bool TutTestMinigame(const std::string& data, tutorial::TutorialEvent*) {
  std::string name;
  return TutTopMinigame(&name, nullptr) && util::EqualsNoCase(name, data);
}

bool TutTestMinigameType(const std::string& data, tutorial::TutorialEvent*) {
  std::string type;
  return TutTopMinigame(nullptr, &type) && util::EqualsNoCase(type, data);
}

void TutRunAction(const std::string& data, const std::string& target, tutorial::TutorialEvent*) {
  HOMRoom* room = TutCurrentRoom();
  if (!room) return;
  // Without a target, the actions run on the room; with one, they run on the named item, and
  // nothing happens if it is not found.
  if (target.empty()) {
    room->RunActions(data, false, "");
    return;
  }
  if (HOMItem* item = FindActionRoomItem(room, target)) item->RunActions(data);
}

template <typename Kind>
std::unique_ptr<tutorial::TutorialEvent> TutMakeFrameworkKind(tutorial::Tutorial* owner,
                                                              const tutorial::TutorialInfo* info) {
  return std::make_unique<Kind>(owner, info);
}

ui::UIWidget* TutLoadPanel(const std::string& name) {
  ui::UIManager& manager = ui::UIManager::Instance();
  // A panel that is already loaded is reused, so registering twice does not load it again.
  if (ui::UIWidget* found = manager.FindPanel(name)) return found;
  const std::string path = "ui/" + name + ".ui";
  vfs::FileData file;
  if (!vfs::FileSystem::Instance().Open(path, file)) file.name = path;
  return manager.LoadPanel(file);
}

// --- For the layers below ------------------------------------------------------------------

// The hints below this layer reach the pointer of the current tutorial.
class CurrentTutorialPointer : public HOMTutorialPointerOwner {
 public:
  // The pointer is looked up through CurrentTutorial on every call, so it follows whichever
  // tutorial is current; the result is null when there is none or it has no pointer.
  HOMTutorialPointer* RunningPointer() override {
    HOMTutorial* t = CurrentTutorial();
    return t ? t->pointer.get() : nullptr;
  }
};

}  // namespace

HOMTutorial* CurrentTutorial() {
  return TutCurrentSlot();
}

HOMTutorial::HOMTutorial(HOMGameState* state) : state(state) {
  // Each new tutorial becomes current, replacing any earlier one.
  TutCurrentSlot() = this;
}

HOMTutorial::~HOMTutorial() {
  event_.reset();
  companion.reset();
  pointer.reset();
  // The slot is cleared only if it still names this tutorial, so destroying an older one leaves a
  // newer one current.
  if (TutCurrentSlot() == this) TutCurrentSlot() = nullptr;
}

void HOMTutorial::Start(const std::string& name) {
  // The pointer is made once and kept across restarts. The companion is made and activated only
  // when Start produced a step.
  if (!pointer) pointer.reset(CreatePointer());
  tutorial::Tutorial::Start(name);
  if (!companion && event_) {
    companion.reset(CreateCompanion());
    if (companion) companion->Activate();
  }
}

void HOMTutorial::Advance() {
  // An already stopped tutorial leaves the save untouched.
  if (stopped_) return;
  tutorial::Tutorial::Advance();
  if (event_ && !stopped_) {
    // Each advance saves the new step's name, and the save is cleared once the tutorial stops.
    HOMTutorialSave() = event_->info->Name;
  } else if (stopped_) {
    HOMTutorialSave().clear();
  }
}

HOMTutorialPointer* HOMTutorial::CreatePointer() {
  return nullptr;  // the framework's own tutorial has no pointer; a game's may make one
}

void HOMTutorial::RenderAboveUI(const Vec2& scroll, float zoom) {
  if (pointer) pointer->Render(scroll, zoom);
}

void HOMTutorial::Tick(float dt) {
  // The pointer runs on while the steps wait.
  if (pointer) pointer->Update(dt);
  if (state) {
    HOMSceneView* view = HOMSceneView::Get();
    // The steps and the companion wait while the scene view reports this game state busy, while
    // popups animate, or while transitions run.
    if (view && view->IsStateBusy(state)) return;
  }
  if (HOMPopupManager::Instance().IsAnimating()) return;
  if (TutTransitionsBusy()) return;
  if (companion) companion->Update(dt);
  tutorial::Tutorial::Tick(dt);
}

void HOMTutorial::SendToStep(uint32_t a, uint32_t b) {
  // The companion sees each message first; a message it takes does not reach the step.
  if (companion && companion->Receive(a, b)) return;
  tutorial::Tutorial::SendToStep(a, b);
}

void HOMTutorial::OnStepEnded(tutorial::TutorialEvent* event) {
  if (companion) companion->OnStepEnded(event);
}

// --- Framework kinds ------------------------------------------------------------------------

void HOMTutorialEvent::Trigger() {
  tutorial::TutorialEvent::Trigger();
  // The message is shown after the step's action has run.
  ShowMessage(info->Message);
}

void HOMTutorialEvent::Update(float dt) {
  const bool wasTriggered = triggered;
  tutorial::TutorialEvent::Update(dt);
  // A triggered step ends once its message is no longer open. Checking wasTriggered skips the
  // frame of the trigger itself, when the queued overlay may not be open yet.
  if (wasTriggered && triggered && !ended && !IsMessageOpen()) ended = true;
}

void HOMTutorialMessage::ShowMessage(const std::string&) {
  TutQueueModal(new HOMTutorialMessageOverlay(info, "tutorial"));
}

bool HOMTutorialMessage::IsMessageOpen() {
  HOMOverlay* o = HOMPopupManager::Instance().FindOverlay("", HOMOverlay::kTutorial, nullptr);
  // The found overlay must be both opened and visible.
  return o && o->opened && o->visible;
}

bool HOMTutorialMessageOver::WidgetAlive() const {
  // The stored widget is used only while the "tutorial_over" panel still has it as its main_panel.
  if (!panelWidget) return false;
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("tutorial_over");
  return panel && panel->FindByName("main_panel") == panelWidget;
}

HOMTutorialMessageOver::~HOMTutorialMessageOver() {
  if (WidgetAlive()) {
    // Clearing the release callback keeps the panel from calling OnPanelReleased on the deleted
    // step.
    panelWidget->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  }
}

void HOMTutorialMessageOver::ShowMessage(const std::string&) {
  overlay = new HOMTutorialMessageOverlay(info, "tutorial_over");
  TutQueueModal(overlay);
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("tutorial_over");
  ui::UIWidget* widget = panel ? panel->FindByName("main_panel") : nullptr;
  // Without that widget, the step ends only when its message is no longer open.
  if (!widget) return;
  panelWidget = widget;
  panelWidget->SetEventDelegate(
      ui::kEventLmbRelease,
      ui::EventDelegate::Make<&HOMTutorialMessageOver::OnPanelReleased>(this));
}

bool HOMTutorialMessageOver::IsMessageOpen() {
  HOMOverlay* o = HOMPopupManager::Instance().FindOverlay("", HOMOverlay::kTutorial, nullptr);
  return o && o->opened && o->visible;
}

void HOMTutorialMessageOver::OnPanelReleased(int32_t, ui::UIWidget*) {
  // A click on the panel ends the step.
  ended = true;
}

void HOMTutorialMessageOver::End() {
  if (WidgetAlive()) {
    panelWidget->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
    if (ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("tutorial_over")) {
      panel->SetVisible(false);
    }
  }
  // The overlay is asked to close only while the popup manager still lists it.
  if (overlay && TutOverlayListed(overlay)) overlay->done = true;
}

void HOMTutorialDialog::ShowMessage(const std::string& text) {
  HOMRoom* room = TutCurrentRoom();
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!room || !options) return;
  // The step's message text is passed on as the dialog's name.
  HOMDialog* dialog = CreateRoomDialog(room, "");
  dialog->SetDialogName(text);
  TutQueueModal(dialog);
}

bool HOMTutorialDialog::IsMessageOpen() {
  // Any dialog overlay the manager holds counts as open, whatever its visibility.
  return HOMPopupManager::Instance().FindOverlay("", HOMOverlay::kDialog, nullptr) != nullptr;
}

void RegisterTutorialEvents() {
  tutorial::TutorialEventFactory& factory = tutorial::TutorialEventFactory::Instance();
  factory.Register("message", &TutMakeFrameworkKind<HOMTutorialMessage>);
  factory.Register("message_over", &TutMakeFrameworkKind<HOMTutorialMessageOver>);
  factory.Register("dialog", &TutMakeFrameworkKind<HOMTutorialDialog>);
  // Both message panels are loaded and hidden now, so steps can find them by name later.
  for (const char* name : {"tutorial", "tutorial_over"}) {
    if (ui::UIWidget* panel = TutLoadPanel(name)) panel->SetVisible(false);
  }
}

void RegisterTutorialConditions() {
  tutorial::TutorialConditionTester& tests = tutorial::TutorialConditionTester::Instance();
  // replace is false throughout, so a test already registered under one of these names keeps its
  // function.
  tests.Add("keyword", &TutTestKeyword, false);
  tests.Add("inventory", &TutTestInventory, false);
  tests.Add("roomitem", &TutTestRoomItem, false);
  tests.Add("room", &TutTestRoom, false);
  tests.Add("minigame", &TutTestMinigame, false);
  tests.Add("minigame_type", &TutTestMinigameType, false);
  tutorial::TutorialActionHandler::Instance().Add("action", &TutRunAction, false);
}

void InstallStoryHooks() {
  // The static owner lives until the program ends, so the registered pointer stays valid.
  static CurrentTutorialPointer pointerOwner;
  HOMTutorialPointerOwner::Register(&pointerOwner);
  InstallJournalHooks();
}

}  // namespace hom
