#include "game/screens/cuc_game_ui.h"

#include <algorithm>
#include <cmath>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "audio/audio_manager.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/pet/pet_widget.h"
#include "game/screens/cuc_gen_ui.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/screens/cuc_play_state.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_game_state.h"
#include "script/script_constants.h"
#include "ui/ui_manager.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

namespace {

std::unique_ptr<CucGameUI>& GameUISlot() {
  static std::unique_ptr<CucGameUI> slot;
  return slot;
}

// The live object, plain so it can be read safely during exit.
CucGameUI* g_liveGameUI = nullptr;

// How far (a fraction of the screen's height) a message may reach over an open close-up: its
// frame, no more.
constexpr float kFrameEdge = 0.02f;

std::unique_ptr<CucGameModeUI>& GameModeSlot() {
  static std::unique_ptr<CucGameModeUI> slot;
  return slot;
}

float UiClamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// UiProgress of a timer; a duration of 0 or less counts as finished and is never divided by.
float UiProgress(const math::Counter& timer) {
  if (!(timer.duration > 0.0f)) return 1.0f;
  return UiClamp01(1.0f - timer.remaining / timer.duration);
}

// A tunable duration; 0 or less (or not a number) means none, which callers treat as done.
float UiTunableSeconds(const char* name, float def) {
  const float value = script::ScriptConstants::Lookup(name, def);
  return value > 0.0f ? value : 0.0f;
}

void UiPlaySound(const char* name) {
  audio::AudioManager::Instance().PlaySound(name, false);
}

void UiSetProgress(ui::UIWidget* widget, float value) {
  if (auto* bar = dynamic_cast<ui::UIProgress*>(widget)) bar->SetProgress(value);
}

// A panel whose middle lies in the screen's upper half; without one, the top.
bool UiStandsHigh(const ui::UIWidget* widget) {
  return !widget || widget->position.y + 0.5f * widget->size.y < 0.5f;
}

// Where a sub-panel waits hidden: past the screen's edge nearer to its place, so that it never
// slides across the room (the inventory bar at the bottom rose from the top through the room).
float UiHiddenY(const ui::UIWidget& widget) {
  return UiStandsHigh(&widget) ? -2.0f * widget.size.y : widget.size.y + 1.0f;
}

// The inventory shows an entry in the slot whose widget this is.
bool UiInventoryShowsSlot(hom::HOMInventory& inventory, const ui::UIWidget* widget) {
  for (int32_t i = 0; i < inventory.GetSlotCount(); ++i) {
    hom::HOMInventorySlot* slot = inventory.GetSlot(i);
    if (slot && slot->entry && slot->OwnsWidget(widget)) return true;
  }
  return false;
}

}  // namespace

CucGameUI& CucGameUI::Instance() {
  std::unique_ptr<CucGameUI>& slot = GameUISlot();
  if (!slot) slot = std::make_unique<CucGameUI>();
  return *slot;
}

void CucGameUI::ResetInstance() {
  GameUISlot().reset();
}

CucGameUI* CucGameUI::Existing() {
  return g_liveGameUI;
}

pet::PetWidget* CucGameUI::GetPetWidget() const {
  return static_cast<pet::PetWidget*>(petWidget_);
}

CucGameUI::CucGameUI() {
  g_liveGameUI = this;
  ui::UIManager& manager = ui::UIManager::Instance();
  panel_ = manager.FindPanel("game_screen");
  if (!panel_) {
    vfs::FileData file;
    if (vfs::FileSystem::Instance().Open("ui/game_screen.ui", file)) {
      panel_ = manager.LoadPanel(file);
      // The play screen shows it; until then it waits hidden in front.
      if (panel_) {
        manager.BringToFront(panel_);
        panel_->SetVisible(false);
      }
    }
  }
  watch_.Watch(&panel_);
  watch_.Watch(&moneyText_);
  watch_.Watch(&tooltipPanel_);
  watch_.Watch(&tooltipTextWidget_);
  watch_.Watch(&hintButton_);
  watch_.Watch(&hintProgress_);
  watch_.Watch(&petWidget_);
  for (SubPanel& sub : subPanels_) watch_.Watch(&sub.widget);
  // The pet on the hint button follows the pet manager's current pet.
  CucPetManager::Instance().AddListener(num::ListenerKey(reinterpret_cast<intptr_t>(this)),
                                        &CucGameUI::OnPetChanged, this);
  for (ui::UIWidget*& roller : rollers_) watch_.Watch(&roller);
  // The game's minigame panels replace the framework's, with or without a game screen.
  RegisterCucMinigamePanels();
  if (!panel_) return;

  for (int i = 0; i < kSubPanelCount; ++i) {
    SubPanel& sub = subPanels_[i];
    sub.widget = panel_->FindByName(kSubPanelNames[i]);
    if (!sub.widget) continue;
    sub.shownPosition = sub.widget->position;
    sub.hiddenPosition = Vec2(sub.widget->position.x, UiHiddenY(*sub.widget));
  }
  moneyText_ = panel_->FindByName("money_text");
  tooltipPanel_ = panel_->FindByName("panel_tooltip");
  tooltipTextWidget_ = panel_->FindByName("tooltip_text");
  if (tooltipPanel_) tooltipHome_ = tooltipPanel_->GetRelativePos();
  if (ui::UIWidget* menu = panel_->FindByName("menu_btn")) {
    menu->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&CucGameUI::OnMenuButton>(this));
  }
  hintButton_ = panel_->FindByName("hint_btn");
  if (hintButton_) {
    const ui::EventDelegate hint = ui::EventDelegate::Make<&CucGameUI::OnHintButton>(this);
    hintButton_->SetEventDelegate(ui::kEventLmbRelease, hint);
    hintButton_->SetEventDelegate(ui::kEventMouseOver, hint);
    petWidget_ = hintButton_->FindByName("__PET_WIDGET__");
    if (!petWidget_) {
      ui::UIWidget* parent = hintButton_->FindByName("puppy_widget");
      if (!parent) parent = hintButton_;
      auto* made = new pet::PetWidget(parent, "__PET_WIDGET__");
      made->SetScale(1.4f);
      made->manager = parent->manager;
      made->position = parent->position;
      made->size = parent->size;
      if (parent->AddChild(made)) petWidget_ = made;
    }
    PlaceHintText(CucPetManager::Instance().GetPet() != nullptr);
  }
  hintProgress_ = panel_->FindProgress("hint_progress");
  if (hintProgress_) hintProgress_->SetVisible(false);
  for (int i = 0; i < kClockDigits; ++i) rollers_[i] = panel_->FindByNameF("clock_num%i", i + 1);

  const std::string slotName = hom::HOMSysOpt::Instance()
                                   ? hom::HOMSysOpt::Instance()->GetInvSlotName()
                                   : std::string("inv_slot%i");
  for (int i = 1;; ++i) {
    char name[64];
    std::snprintf(name, sizeof(name), slotName.c_str(), i);
    ui::UIWidget* widget = panel_->FindByName(name);
    if (!widget) break;
    Slot slot;
    slot.widget = widget;
    slot.shownPosition = widget->position;
    // A slot tucks away over the same edge as its bar.
    slot.hiddenPosition = Vec2(widget->position.x, UiStandsHigh(subPanels_[1].widget)
                                                       ? -widget->size.y
                                                       : 1.0f + widget->size.y);
    slots_.push_back(slot);
  }
  for (Slot& slot : slots_) watch_.Watch(&slot.widget);
  if (slots_.empty()) VLOG(MSG_ERROR, "Error!! No inventory slot widgets were initialized!!");
}

CucGameUI::~CucGameUI() {
  if (g_liveGameUI == this) g_liveGameUI = nullptr;
  if (CucPetManager* pets = CucPetManager::Existing()) {
    pets->Unregister(num::ListenerKey(reinterpret_cast<intptr_t>(this)));
  }
  StopListening();
}

void CucGameUI::StopListening() {
  // Only the current inventory is known to be alive; one that is no longer current may be gone.
  auto* inventory = static_cast<hom::HOMInventory*>(inventory_);
  if (inventory && inventory == hom::HOMInventory::Current()) {
    inventory->AddedEvent().Unregister(this);
    inventory->UsedEvent().Unregister(this);
  }
  inventory_ = nullptr;
}

void CucGameUI::OnMenuButton(int32_t, ui::UIWidget*) {
  CucPauseUI::Instance().Show();
}

void CucGameUI::OnHintButton(int32_t eventId, ui::UIWidget*) {
  const bool ready = hintTimer_.remaining < 0.0f;
  if (eventId == ui::kEventMouseOver) {
    if (ready) CucPetManager::Instance().SetPetState(CucPetManager::kMouseOver, false);
    return;
  }
  if (eventId != ui::kEventLmbRelease) return;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (!flow.GetCurrentState()) return;
  if (!hintSpeedUp_ && !ready) {
    UiPlaySound("hint_notready");
    return;
  }
  if (!util::EqualsNoCase(flow.GetCurrentStateName(), "play")) return;
  UiPlaySound("hint_use");
  auto* state = dynamic_cast<hom::HOMGameState*>(flow.GetCurrentState());
  const uint32_t recharges = hintRecharges_;
  if (state) state->ShowHint(0);
  CompleteTutorialStep(5);
  // The hint award counts hints that showed the player a thing, once a press: such a hint
  // restarts the recharge; "no hints here" and a general hint's words do not, and the state
  // answers true for them too.
  if (hintRecharges_ != recharges && g_app && g_app->GetAchievements()) {
    g_app->GetAchievements()->IncCounter("SOTHATSWHEREITIS_TRIG");
  }
}

void CucGameUI::ShowMoney(int32_t value) {
  shownMoney_ = value;
  if (moneyText_) moneyText_->SetText(util::IntToGroupedString(value, ',', 3));
}

void CucGameUI::BeginGame() {
  for (int i = 0; i < kSubPanelCount; ++i) {
    SubPanel& sub = subPanels_[i];
    if (!sub.widget) continue;
    sub.state = i == 0 ? kShown : kHidden;
    sub.timer.remaining = -1.0f;
    sub.widget->SetScreenPos(i == 0 ? sub.shownPosition : sub.hiddenPosition);
  }
  DropTooltip();
  SetActedItem(nullptr, nullptr);
  CucPetManager::Instance().SetPetState(CucPetManager::kDefault, true);
  SetGameVariable(kVarMoney, GetGameVariable(kVarMoney) + GetGameVariable(kVarUnbankedMoney));
  SetGameVariable(kVarUnbankedMoney, 0);
  ShowMoney(GetGameVariable(kVarMoney));

  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  const float duration = (options && options->IsDeveloperMode() && !IsTutorialOn())
                             ? 2.0f
                             : UiTunableSeconds("HINT_TIME", 30.0f);
  hintTimer_ = math::Counter(duration, -1.0f);
  hintSpeedUp_ = false;
  if (hintButton_) hintButton_->SetActive(true);
  if (hintProgress_) hintProgress_->SetVisible(false);

  blockers_.clear();
  clock_ = 0.0f;
  AddClockTime(0.0f, true);

  StopListening();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->AddedEvent().Register(this, &CucGameUI::OnInventoryChanged, this);
    inventory->UsedEvent().Register(this, &CucGameUI::OnInventoryChanged, this);
    inventory_ = inventory;
  }
  RefreshSlots(true);
  // A resumed level may already hold something: the next update shows the bar for it.
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventoryChanged_ = inventory->GetEntryCount() > 0;
  }
}

void CucGameUI::OnInventoryChanged(const hom::ItemRecordView* view, void* user) {
  auto* self = static_cast<CucGameUI*>(user);
  self->inventoryChanged_ = true;
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  if (view && inventory && inventory == self->inventory_ &&
      inventory->HasItem(view->GetName(), true, true)) {
    UiPlaySound("item_inventory_available");
  }
}

void CucGameUI::RefreshSlots(bool instant) {
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  if (!inventory) return;
  if (instant) inventory->Refresh(false, true);
  const Vec2 offset = SlotOffset();
  for (Slot& slot : slots_) {
    if (!slot.widget) continue;
    slot.shown = UiInventoryShowsSlot(*inventory, slot.widget);
    const Vec2 target = slot.shown ? slot.shownPosition : slot.hiddenPosition;
    if (instant) {
      slot.widget->SetScreenPos(target + offset);
      slot.timer.remaining = -1.0f;
      slot.widget->SetActive(true);
    } else {
      slot.start = slot.widget->position - offset;
      slot.end = target;
      slot.timer.remaining = slot.timer.duration;
      slot.widget->SetActive(false);
    }
  }
  inventoryChanged_ = false;
}

void CucGameUI::OnPetChanged(pet::Pet*, pet::Pet* second, num::ListenerKey, void* user) {
  auto* self = static_cast<CucGameUI*>(user);
  pet::PetWidget* view = self->GetPetWidget();
  if (!view) return;
  self->PlaceHintText(second != nullptr);
  view->SetPet(second);
  // The shop draws the pet full size; on the game bar it sits small by the hint button.
  if (second) view->SetScale(script::ScriptConstants::Lookup("PET_GAME_SCALE", 0.75f));
}

void CucGameUI::PlaceHintText(bool withPet) {
  // The word makes room for the pet at the button's left end; without one it stands in the
  // middle, as on every other button.
  if (!hintButton_) return;
  const int32_t just = withPet ? ui::UITextBlock::kJustRight : ui::UITextBlock::kJustCenter;
  if (hintButton_->text.hJust == just) return;
  hintButton_->text.hJust = just;
  hintButton_->text.Relayout();
}

void CucGameUI::Update(float dt) {
  UpdateSubPanels(dt);

  // A level whose inventory holds something shows the bar: an item taken in the room is
  // used from there (the key on the chest). A generic minigame panel keeps it hidden.
  if (inventoryChanged_ && subPanels_[1].state == kHidden && subPanels_[6].state == kHidden &&
      util::EqualsNoCase(gameflow::GameFlowManager::Instance().GetCurrentStateName(), "play")) {
    hom::HOMInventory* inventory = hom::HOMInventory::Current();
    if (inventory && inventory->GetEntryCount() > 0) {
      VLOG(MSG_COMMENT, "Showing the inventory bar: " << inventory->GetEntryCount()
                                                      << " item(s) held");
      ShowInventoryPanel(true);
    }
  }
  if (subPanels_[1].state != kHidden) {
    if (inventoryChanged_) RefreshSlots(false);
    const Vec2 offset = SlotOffset();
    for (Slot& slot : slots_) {
      if (!slot.widget || slot.timer.remaining < 0.0f) continue;
      slot.timer.Advance(dt);
      if (slot.timer.remaining < 0.0f) {
        slot.widget->SetScreenPos(slot.end + offset);
        slot.widget->SetActive(true);
      } else {
        slot.widget->SetScreenPos(slot.start + (slot.end - slot.start) * UiProgress(slot.timer) +
                                  offset);
        slot.widget->SetActive(false);
      }
    }
  }

  const int32_t money = GetGameVariable(kVarMoney);
  if (money != shownMoney_) ShowMoney(money);

  UpdateTooltip(dt);

  // While a popup shows or waits the clock and the pet stand still.
  if (gameflow::UIPopupManager::Instance().CountActivePopups(true) > 0) return;
  if (clockRunning_) AddClockTime(IsLevelTimeHeld() ? 0.0f : dt, false);
  CucPetManager::Instance().Update(dt);
}

void CucGameUI::UpdateSubPanels(float dt) {
  for (SubPanel& sub : subPanels_) {
    if (!sub.widget) continue;
    if (sub.state != kSlidingIn && sub.state != kSlidingOut) continue;
    const bool in = sub.state == kSlidingIn;
    const Vec2 from = in ? sub.hiddenPosition : sub.shownPosition;
    const Vec2 to = in ? sub.shownPosition : sub.hiddenPosition;
    sub.timer.Advance(dt);
    if (sub.timer.remaining < 0.0f) {
      sub.widget->SetScreenPos(to);
      sub.state = in ? kShown : kHidden;
    } else {
      sub.widget->SetScreenPos(from + (to - from) * UiProgress(sub.timer));
    }
  }
}

void CucGameUI::UpdateTooltip(float dt) {
  // An item's name does not outlive the item: a thing taken or served takes its tooltip away.
  if (tooltipItem_ && !tooltipText_.empty()) {
    const bool live = hom::HOMItemRegistry::Instance().IsLive(tooltipItem_);
    if (!live || !tooltipItem_->IsShown() || !tooltipItem_->IsActive()) {
      DropTooltip();
      tooltipAlpha_ = 0.0f;
    }
  }
  if (tooltipText_.empty()) {
    tooltipAlpha_ = std::max(0.0f, tooltipAlpha_ - dt);
    // The box fades out with the words it showed; once gone it holds none.
    if (tooltipAlpha_ <= 0.0f && tooltipTextWidget_) tooltipTextWidget_->SetTextW(std::u16string());
  } else {
    if (tooltipTimeout_ > 0.0f) {
      tooltipElapsed_ += dt;
      if (tooltipElapsed_ > tooltipTimeout_) SetTooltipWide(std::u16string(), -1.0f, -1);
    }
    tooltipAlpha_ = std::min(1.0f, tooltipAlpha_ + dt);
    PlaceTooltip();
  }
  if (tooltipPanel_) tooltipPanel_->SetColor(1.0f, 1.0f, 1.0f, tooltipAlpha_);
}

void CucGameUI::BeginTooltipOnly() {
  for (SubPanel& sub : subPanels_) {
    if (!sub.widget) continue;
    sub.state = kHidden;
    sub.timer.remaining = -1.0f;
    sub.widget->SetScreenPos(sub.hiddenPosition);
  }
  DropTooltip();
  tooltipAlpha_ = 0.0f;
  if (tooltipPanel_) tooltipPanel_->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
  if (panel_) panel_->SetVisible(true);
}

void CucGameUI::EndTooltipOnly() {
  DropTooltip();
  tooltipAlpha_ = 0.0f;
  if (panel_) panel_->SetVisible(false);
}

void CucGameUI::SetClock(bool running, bool set, float seconds) {
  clockRunning_ = running;
  if (set) {
    clock_ = seconds;
    AddClockTime(0.0f, true);
  }
}

void CucGameUI::AddClockTime(float seconds, bool force) {
  const float old = clock_;
  clock_ += seconds;
  const int32_t s = static_cast<int32_t>(clock_);
  if (!force && s == static_cast<int32_t>(old)) return;
  int32_t digits[kClockDigits] = {0, 0, 0, 0, 0};
  if (GetGameVariable(kVarPlayMode) != 2 && s >= 0) {
    digits[0] = (s / 3600) % 10;
    digits[1] = (s / 60 % 60) / 10;
    digits[2] = (s / 60 % 60) % 10;
    digits[3] = (s % 60) / 10;
    digits[4] = (s % 60) % 10;
    for (int i = 0; i < kClockDigits; ++i) {
      if (auto* roller = dynamic_cast<ui::UIRollerWidget*>(rollers_[i])) {
        roller->SetCurrent(digits[i], force);
      }
    }
  } else {
    for (ui::UIWidget* widget : rollers_) {
      if (auto* roller = dynamic_cast<ui::UIRollerWidget*>(widget)) roller->SetCurrent(0, true);
    }
  }
  if (!force) SetGameVariable(kVarPlayClock, s);
}

bool CucGameUI::IsLevelTimeHeld() const {
  return !blockers_.empty() || gameflow::UIPopupManager::Instance().CountActivePopups(true) > 0;
}

void CucGameUI::UpdateHintButton(float dt) {
  float step = IsLevelTimeHeld() ? 0.0f : dt;
  if (hintSpeedUp_) step *= script::ScriptConstants::Lookup("SPEED_HINT_FACTOR", 10.0f);
  if (hintTimer_.remaining < 0.0f) {
    UiSetProgress(hintProgress_, 1.0f);
    hintSpeedUp_ = false;
    return;
  }
  hintTimer_.Advance(step);
  // A recharge time of 0 or less has nothing to wait for.
  if (hintTimer_.remaining >= 0.0f && hintTimer_.duration > 0.0f) {
    UiSetProgress(hintProgress_, UiProgress(hintTimer_));
    return;
  }
  hintTimer_.remaining = -1.0f;
  if (!hintSpeedUp_) UiPlaySound("hint_ready");
  if (hintProgress_) hintProgress_->SetVisible(false);
  hintSpeedUp_ = false;
}

void CucGameUI::RestartHintRecharge() {
  ++hintRecharges_;
  hintTimer_.remaining = hintTimer_.duration;
  CucPetManager::Instance().SetPetState(CucPetManager::kInactive, true);
  hintSpeedUp_ = false;
  if (hintProgress_) {
    hintProgress_->SetVisible(true);
    UiSetProgress(hintProgress_, UiProgress(hintTimer_));
  }
}

void CucGameUI::SpeedUpHint() {
  if (hintTimer_.remaining >= 0.0f) hintSpeedUp_ = true;
  UiPlaySound("hint_ready");
}

void CucGameUI::AddHintPenalty() {
  clock_ += script::ScriptConstants::Lookup("HINT_TIME_PENALTY", 10.0f);
  // A find helped by a hint is not a quick find.
  BreakQuickFindStreak();
}

void CucGameUI::SetTooltipWide(const std::u16string& text, float timeout, int32_t priority) {
  const bool holding = !tooltipText_.empty() && tooltipTimeout_ >= 0.0f &&
                       tooltipElapsed_ <= tooltipTimeout_ && tooltipPriority_ > priority;
  if (holding) return;
  tooltipText_ = text;
  tooltipPriority_ = priority;
  tooltipElapsed_ = -1.0f;
  tooltipTimeout_ = -1.0f;
  tooltipItem_ = nullptr;
  if (!text.empty()) {
    if (tooltipTextWidget_) tooltipTextWidget_->SetTextW(text);
    tooltipTimeout_ = timeout;
    tooltipElapsed_ = 0.0f;
  } else if (tooltipTextWidget_ && tooltipAlpha_ <= 0.0f) {
    tooltipTextWidget_->SetTextW(std::u16string());
  }
}

void CucGameUI::SetTooltipItem(const hom::HOMItem* item) {
  if (!tooltipText_.empty()) tooltipItem_ = item;
}

void CucGameUI::SetActedItem(const hom::HOMRoom* room, const hom::HOMItem* item) {
  actedRoom_ = room && item ? room->GetName() : std::string();
  actedItem_ = room && item ? item->GetName() : std::string();
}

void CucGameUI::DropTooltip() {
  // No timeout: nothing holds the text against the clear.
  tooltipTimeout_ = -1.0f;
  SetTooltipWide(std::u16string(), -1.0f, -1);
}

namespace {

// An item with states that no longer stands in the state its record starts it in.
bool IsOutOfFirstState(const hom::HOMItem* item) {
  const hom::HOMItemState* state = item->GetState();
  const hom::ItemInfo* record = item->GetRecord();
  if (!state || !record || record->State.empty()) return false;
  const std::string now = state->GetCurrentStateName();
  return !now.empty() && !util::EqualsNoCase(now, record->State);
}

}  // namespace

void CucGameUI::PlaceTooltip() {
  if (!tooltipPanel_ || !tooltipPanel_->parent) return;
  // What the player acts on must show whole: the item last pressed in the room (a drawer
  // sliding open, a box shutting), what stands changed from its first state (the drawer left
  // open) and a close-up opened over the room. After that, the findable items of the search
  // open in the current room: a message must not hide them. The plain list test, so that a subset game's
  // waiting entries count too: they are wanted next, and the market's customers ask for every
  // ware in turn.
  // Last, a text the room shows (a painted sign): a message over part of it leaves a stray
  // piece of a word beside it. A message may rest on the very edge of a close-up (its frame),
  // which keeps the place above it free for such a text.
  using Box = std::pair<Vec2, Vec2>;
  std::vector<Box> acted;
  std::vector<Box> closeups;
  std::vector<Box> texts;
  std::vector<Box> wanted;
  hom::HOMGameState* state = hom::HOMGameState::Current();
  hom::HOMRoom* room = state ? state->GetRoom() : nullptr;
  auto* search = room ? dynamic_cast<hom::HOMMinigameHO*>(
                            hom::HOMOpenMinigames::Instance().FindByRoom(room, -1, nullptr))
                      : nullptr;
  if (room) {
    for (hom::HOMItem* item : room->Items.Items()) {
      if (!item || !item->IsShown()) continue;
      const Vec2 at = item->GetPosition(true);
      const Box box(at, at + item->GetSize());
      const bool pressed = !actedItem_.empty() && item->GetName() == actedItem_ &&
                           room->GetName() == actedRoom_;
      if (pressed || IsOutOfFirstState(item)) {
        acted.push_back(box);
      } else if (item->GetTypeName() == "text") {
        texts.push_back(box);
      } else if (search && (search->hom::HOMMinigameHO::IsItemListed(item, true) ||
                            search->hom::HOMMinigameHO::IsItemInListedGroup(item, true))) {
        wanted.push_back(box);
      }
    }
  }
  for (hom::HOMMinigameBase* open : hom::HOMOpenMinigames::Instance().List()) {
    if (!open || !open->room) continue;
    Vec2 a;
    Vec2 b;
    hom::MinigameRoomPlayArea(open->room, a, b);
    const bool wholeScreen = a.x <= 0.0f && a.y <= 0.0f && b.x >= 1.0f && b.y >= 1.0f;
    if (!wholeScreen) closeups.push_back(Box(a, b));
  }
  // The panel file's place first, then just above the bottom bar, under the level name at
  // the top or over it (the message hides the name for its few seconds rather than anything
  // in the room), and higher up the play field.
  const float parentY = tooltipPanel_->parent->position.y;
  const float tops[] = {tooltipHome_.y + parentY, 0.82f, 0.07f, 0.005f, 0.62f, 0.5f, 0.3f};
  const Vec2 size = tooltipPanel_->size;
  auto coveredArea = [&size](const std::vector<Box>& boxes, const Vec2& min, float edge) {
    const Vec2 max = min + size;
    float covered = 0.0f;
    for (const auto& [a, b] : boxes) {
      const float w = std::min(max.x, b.x) - std::max(min.x, a.x);
      const float h = std::min(max.y, b.y) - std::max(min.y, a.y);
      if (w > 0.0f && h > edge) covered += w * h;
    }
    return covered;
  };
  float best = tops[0];
  float bestActed = -1.0f;
  float bestText = -1.0f;
  float bestWanted = -1.0f;
  for (float top : tops) {
    const Vec2 min(tooltipPanel_->parent->position.x + tooltipHome_.x, top);
    const float onActed = coveredArea(acted, min, 0.0f) + coveredArea(closeups, min, kFrameEdge);
    const float onText = coveredArea(texts, min, 0.0f);
    const float onWanted = coveredArea(wanted, min, 0.0f);
    if (bestActed < 0.0f || onActed < bestActed ||
        (onActed == bestActed && (onWanted < bestWanted ||
                                  (onWanted == bestWanted && onText < bestText)))) {
      best = top;
      bestActed = onActed;
      bestText = onText;
      bestWanted = onWanted;
    }
    if (onActed <= 0.0f && onText <= 0.0f && onWanted <= 0.0f) break;
  }
  const Vec2 wantedPos(tooltipHome_.x, best - parentY);
  const Vec2 now = tooltipPanel_->GetRelativePos();
  if (now.x != wantedPos.x || now.y != wantedPos.y) tooltipPanel_->SetPos(wantedPos);
}

void CucGameUI::SetTooltip(const std::string& text, float timeout, int32_t priority) {
  SetTooltipWide(util::Utf8ToWide(text), timeout, priority);
}

void CucGameUI::ShowLevelName(const std::string& text) {
  ui::UIWidget* widget = subPanels_[2].widget;
  if (!widget) return;
  if (text.empty()) {
    HidePanel(2);
    return;
  }
  ui::UIWidget* label = widget->FindByName("levelname_txt");
  (label ? label : widget)->SetText(text);
  ShowPanel(2);
}

void CucGameUI::ShowPanel(int index) {
  if (!ValidIndex(index) || !subPanels_[index].widget) return;
  SubPanel& sub = subPanels_[index];
  if (sub.state == kHidden) {
    sub.state = kSlidingIn;
    sub.timer.remaining = sub.timer.duration;
  } else if (sub.state == kSlidingOut) {
    sub.state = kSlidingIn;
    sub.timer.remaining = sub.timer.duration - sub.timer.remaining;
  }
}

void CucGameUI::HidePanel(int index) {
  if (!ValidIndex(index) || !subPanels_[index].widget) return;
  SubPanel& sub = subPanels_[index];
  if (sub.state == kShown) {
    sub.state = kSlidingOut;
    sub.timer.remaining = sub.timer.duration;
  } else if (sub.state == kSlidingIn) {
    sub.state = kSlidingOut;
    sub.timer.remaining = sub.timer.duration - sub.timer.remaining;
  }
}

void CucGameUI::ShowMinigamePanel(int index) {
  // Any other index (0 by the closing panels) slides every minigame panel out.
  for (int i = 3; i < kSubPanelCount; ++i) {
    if (i == index) {
      ShowPanel(i);
    } else {
      HidePanel(i);
    }
  }
}

Vec2 CucGameUI::SlotOffset() const {
  const SubPanel& bar = subPanels_[1];
  return bar.widget ? bar.widget->position - bar.shownPosition : Vec2(0.0f, 0.0f);
}

ui::UIWidget* CucGameUI::GetPanelWidget(int index) const {
  return ValidIndex(index) ? subPanels_[index].widget : nullptr;
}

void CucGameUI::ShowInventoryPanel(bool show) {
  if (!subPanels_[1].widget) return;
  if (!show) {
    HidePanel(1);
    return;
  }
  ShowPanel(1);
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(subPanels_[1].widget, 0);
    if (inventory->GetSlotCount() < 1) {
      VLOG(MSG_ERROR, "Error!! No inventory slots to initialize!!");
    }
    RefreshSlots(true);
  }
}

void CucGameUI::SetClockBlocker(bool add, const void* object) {
  auto it = std::find(blockers_.begin(), blockers_.end(), object);
  if (add) {
    if (it == blockers_.end()) blockers_.push_back(object);
  } else if (it != blockers_.end()) {
    blockers_.erase(it);
  }
}

// --- CucGameModeUI ----------------------------------------------------------------------------

CucGameModeUI& CucGameModeUI::Instance() {
  std::unique_ptr<CucGameModeUI>& slot = GameModeSlot();
  if (!slot) slot = std::make_unique<CucGameModeUI>();
  return *slot;
}

void CucGameModeUI::ResetInstance() {
  GameModeSlot().reset();
}

CucGameModeUI::CucGameModeUI() {
  Bind();
}

void CucGameModeUI::Bind() {
  gameflow::UIPopup* popup =
      hom::HOMPopupManager::Instance().RegisterPopup(kPanelFile, &CucGameModeUI::OnPopupUpdate,
                                                     nullptr, nullptr,
                                                     reinterpret_cast<uintptr_t>(this));
  panel_ = popup ? popup->panel : nullptr;
  if (!panel_) return;
  if (ui::UIWidget* timed = panel_->FindByName("TimedWidget")) {
    timed->SetEventDelegate(ui::kEventLmbRelease,
                            ui::EventDelegate::Make<&CucGameModeUI::OnTimed>(this));
  }
  if (ui::UIWidget* untimed = panel_->FindByName("UntimedWidget")) {
    untimed->SetEventDelegate(ui::kEventLmbRelease,
                              ui::EventDelegate::Make<&CucGameModeUI::OnUntimed>(this));
  }
  if (ui::UIWidget* cancel = panel_->FindByName("CancelWidget")) {
    cancel->SetEventDelegate(ui::kEventLmbRelease,
                             ui::EventDelegate::Make<&CucGameModeUI::OnCancel>(this));
  }
}

bool CucGameModeUI::IsShown() const {
  return panel_ && panel_->Visible;
}

bool CucGameModeUI::Cancel() {
  if (!IsShown()) return false;
  // A box still opening cannot be closed: the Escape waits for the opening's end, and its
  // buttons keep their choices meanwhile.
  if (panel_->HasBlockingMover()) {
    cancelLater_ = true;
    return true;
  }
  cancelLater_ = false;
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
  timed_ = Choice();
  untimed_ = Choice();
  return true;
}

void CucGameModeUI::OnPopupUpdate(gameflow::UIPopup*, uintptr_t user) {
  // Called once the box has opened (no queued actions on its panel).
  auto* self = reinterpret_cast<CucGameModeUI*>(user);
  if (self && self->cancelLater_) self->Cancel();
}

void CucGameModeUI::OnCancel(int32_t, ui::UIWidget*) {
  Cancel();
}

void CucGameModeUI::Show(const Choice& timed, const Choice& untimed) {
  cancelLater_ = false;
  timed_ = timed;
  untimed_ = untimed;
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, false, false);
}

void CucGameModeUI::OnTimed(int32_t eventId, ui::UIWidget* widget) {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
  if (timed_) timed_(eventId, widget);
}

void CucGameModeUI::OnUntimed(int32_t eventId, ui::UIWidget* widget) {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
  if (untimed_) untimed_(eventId, widget);
}
