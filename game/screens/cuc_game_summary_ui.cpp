/*
 * Keeps the running game's earnings and drives the end-of-game popup that counts them up.
 * ResetGame starts a game and either stores zeroed counters or reads them back from the game
 * variables; AddEarnings and AddLevelMoney raise targets and store them at once. Prepare pays the
 * first time-reward tier the game time reaches into the unbanked money, applies the reward and
 * completion keywords and the next room, and holds achievements; Show opens the popup, whose
 * per-frame callback runs CountUp. CountUp waits for the opening, then counts bonus money, time
 * bonus and quick-find one after another with a pause before each, moving the time bonus from
 * unbanked money into money, and releases the hold after the last.
 */
#include "game/screens/cuc_game_summary_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/room/hom_effect.h"
#include "ui/keyboard_device.h"
#include "ui/ui_mover.h"

namespace {

// Held in a function-local static so that ResetInstance can delete the object and Instance build
// it again.
std::unique_ptr<CucGameSummaryUI>& SummarySlot() {
  static std::unique_ptr<CucGameSummaryUI> slot;
  return slot;
}

// Whole part of a float, kept within the 32-bit range (a game variable holds no more).
int32_t WholeClamped(float value) {
  // NaN is the only value unequal to itself and gives 0; larger values are clamped, e.g. 3e9 gives
  // 2147483647, while -2.9 truncates to -2.
  if (!(value == value)) return 0;
  const double truncated = std::trunc(static_cast<double>(value));
  if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(truncated);
}

void SetKeywordList(const std::string& list) {
  if (list.empty()) return;
  // Nothing is set without a store.
  if (hom::HOMGameRMS* store = hom::HOMGameRMS::Instance()) store->SetKeywords(list, false, 0, true);
}

Achievements* AppAchievements() {
  // Null without an application, and SetHold then does nothing.
  return g_app ? g_app->GetAchievements() : nullptr;
}

}  // namespace

// --- CucGameSummaryFXHelper -------------------------------------------------------------------

CucGameSummaryFXHelper::CucGameSummaryFXHelper(ui::UIWidget* parent) : ui::UIWidget(parent, kName) {}

CucGameSummaryFXHelper::~CucGameSummaryFXHelper() {
  DeleteEffects();
}

bool CucGameSummaryFXHelper::Tick(float dt) {
  const bool result = ui::UIWidget::Tick(dt);
  // Walks backward so that erasing the finished effect at i does not shift entries not yet
  // visited.
  for (size_t i = effects_.size(); i-- > 0;) {
    hom::HOMEffect* effect = effects_[i];
    effect->Update(dt);
    if (effect->Done) {
      // Effects are owned here: a finished one is deleted at once, the rest by DeleteEffects or
      // the destructor.
      delete effect;
      effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return result;
}

bool CucGameSummaryFXHelper::Render(bool force) {
  const bool result = ui::UIWidget::Render(force);
  // Effects render after the widget's own content, at zero offset and scale 1, so the positions
  // given at creation are used as they are.
  for (hom::HOMEffect* effect : effects_) effect->Render(Vec2(0.0f, 0.0f), 1.0f);
  return result;
}

void CucGameSummaryFXHelper::AddEffect(hom::HOMEffect* effect) {
  if (!effect) return;
  effects_.push_back(effect);
  effect->OnActivate();
}

void CucGameSummaryFXHelper::DeleteEffects() {
  std::vector<hom::HOMEffect*> old;
  // The vector is swapped empty first, so effects_ never holds a deleted pointer while the deletes
  // run.
  old.swap(effects_);
  for (hom::HOMEffect* effect : old) delete effect;
}

// --- CucGameSummaryUI -------------------------------------------------------------------------

CucGameSummaryUI& CucGameSummaryUI::Instance() {
  std::unique_ptr<CucGameSummaryUI>& slot = SummarySlot();
  if (!slot) slot = std::make_unique<CucGameSummaryUI>();
  return *slot;
}

void CucGameSummaryUI::ResetInstance() {
  SummarySlot().reset();
}

CucGameSummaryUI::CucGameSummaryUI() {
  // The popup carries this object as its user word; the static callbacks cast it back and the
  // destructor clears it.
  gameflow::UIPopup* popup = hom::HOMPopupManager::Instance().RegisterPopup(
      kPanelFile, &CucGameSummaryUI::OnPopupUpdate, nullptr, &CucGameSummaryUI::OnPopupClose,
      reinterpret_cast<uintptr_t>(this));
  panel_ = popup ? popup->panel : nullptr;
  // Without a popup or panel the object stays usable but shows nothing: every widget pointer stays
  // null and each use below checks it.
  if (!panel_) return;
  // A click on the panel or on its backdrop asks to skip the count.
  const ui::EventDelegate skip = ui::EventDelegate::Make<&CucGameSummaryUI::OnSkipClick>(this);
  panel_->SetEventDelegate(ui::kEventLmbRelease, skip);
  background_ = panel_->FindByName("ui_popbg");
  if (background_) background_->SetEventDelegate(ui::kEventLmbRelease, skip);
  okButton_ = panel_->FindByName("OK_btn");
  if (okButton_) {
    okButton_->SetEventDelegate(ui::kEventLmbRelease,
                                ui::EventDelegate::Make<&CucGameSummaryUI::OnOkClick>(this));
  }
  static constexpr const char* kCounterNames[kCounters] = {
      "money_earned_counter", "time_bonus_counter", "quicktime_counter", "total_earnings_counter"};
  // Names follow the order of the Counter enum, so counterWidgets_[kTotal] is the total's widget.
  for (int i = 0; i < kCounters; ++i) counterWidgets_[i] = panel_->FindByName(kCounterNames[i]);
  // An existing child with the helper's name is reused; otherwise one is made and deleted again if
  // the panel refuses it.
  fx_ = dynamic_cast<CucGameSummaryFXHelper*>(panel_->FindByName(CucGameSummaryFXHelper::kName));
  if (!fx_) {
    fx_ = new CucGameSummaryFXHelper(panel_);
    if (!panel_->AddChild(fx_)) {
      delete fx_;
      fx_ = nullptr;
    }
  }
}

CucGameSummaryUI::~CucGameSummaryUI() {
  StopCountSound();
  // The popup's callbacks must not reach a deleted object.
  if (hom::HOMPopupManager::PopupRecord* record =
          hom::HOMPopupManager::Instance().FindPopup(kPopupName)) {
    // The record is cleared only while it still points at this object, so another instance's
    // registration is left alone.
    if (record->userWord == reinterpret_cast<uintptr_t>(this)) {
      record->onUpdate = nullptr;
      record->onClose = nullptr;
      record->userWord = 0;
    }
  }
}

void CucGameSummaryUI::ResetGame(const CucGameInfo* game, bool resumed) {
  game_ = game;
  levelRunning_ = true;
  prepared_ = false;
  endGiven_ = false;
  for (CounterValue& c : counters_) c = CounterValue();
  gameTime_ = 0.0f;
  skip_ = false;
  skipLater_ = false;
  introSeconds_ = 0.0f;
  // A new game stores the zeroed counters at once, over the previous game's saved values; a
  // resumed game reads the time and the four targets back instead, while the shown values stay 0.
  if (!resumed) {
    SaveProgress();
    return;
  }
  // Variable kVarSummaryFirst holds the game time and the next four hold the targets in enum
  // order, as SaveProgress writes them.
  gameTime_ = static_cast<float>(GetGameVariable(kVarSummaryFirst));
  for (int i = 0; i < kCounters; ++i) {
    counters_[i].target = static_cast<float>(GetGameVariable(kVarSummaryFirst + 1 + i));
  }
}

void CucGameSummaryUI::ClearCounters() {
  for (CounterValue& c : counters_) c = CounterValue();
  gameTime_ = 0.0f;
  skip_ = false;
  skipLater_ = false;
  introSeconds_ = 0.0f;
  prepared_ = false;
}

void CucGameSummaryUI::SaveProgress() {
  // Only whole numbers are stored, so fractions of a second or of a target are lost on save.
  SetGameVariable(kVarSummaryFirst, WholeClamped(gameTime_));
  for (int i = 0; i < kCounters; ++i) {
    SetGameVariable(kVarSummaryFirst + 1 + i, WholeClamped(counters_[i].target));
  }
}

void CucGameSummaryUI::AddEarnings(int counter, float amount) {
  // Indices outside 0..3 are ignored.
  if (counter < 0 || counter >= kCounters) return;
  counters_[counter].target += amount;
  SaveProgress();
}

void CucGameSummaryUI::AddLevelMoney(int32_t amount) {
  // Zero or negative amounts add nothing.
  if (!levelRunning_ || amount <= 0) return;
  AddEarnings(kBonusMoney, static_cast<float>(amount));
}

void CucGameSummaryUI::BankMoney() {
  const int32_t unbanked = GetGameVariable(kVarUnbankedMoney);
  if (unbanked > 0) {
    // A plain sum: the time bonus may carry the money past the usual cap.
    const int64_t sum = static_cast<int64_t>(GetGameVariable(kVarMoney)) + unbanked;
    // Capped at the int32 maximum: 2,147,483,000 plus 1,000 stores 2,147,483,647.
    SetGameVariable(kVarMoney,
                    static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
  }
  // Cleared even when it was zero or negative, so a negative balance is dropped rather than taken
  // from the money.
  SetGameVariable(kVarUnbankedMoney, 0);
  prepared_ = false;
  levelRunning_ = false;
}

void CucGameSummaryUI::Prepare(float gameTime) {
  gameTime_ = gameTime;
  step_ = 0;
  skip_ = false;
  skipLater_ = false;
  introSeconds_ = 0.0f;
  introDone_ = false;
  prepared_ = true;
  endGiven_ = true;
  // Play mode 2 counts as untimed: every tier matches, no time bonus is paid, and the bonus widget
  // shows "-".
  const bool untimed = GetGameVariable(kVarPlayMode) == 2;
  if (game_) {
    bool paid = false;
    for (int i = 0; i < CucGameInfo::kRewardTiers; ++i) {
      // A tier counts when its time is not negative and the game time is within it; e.g. with
      // times {60, 120} and 90 seconds only the second tier counts.
      const bool counts = untimed || (game_->RewardTime[i] >= 0.0f && gameTime <= game_->RewardTime[i]);
      if (!counts) continue;
      // Only the first counting tier sets the bonus and the unbanked money, but every counting
      // tier's keywords are applied.
      if (!untimed && !paid) {
        paid = true;
        counters_[kTimeBonus].target = static_cast<float>(game_->RewardMoney[i]);
        const int64_t unbanked =
            static_cast<int64_t>(GetGameVariable(kVarUnbankedMoney)) + game_->RewardMoney[i];
        // The sum is clamped to 0..int32 max before it is stored.
        SetGameVariable(kVarUnbankedMoney, static_cast<int32_t>(std::clamp<int64_t>(
                                               unbanked, 0, std::numeric_limits<int32_t>::max())));
      }
      SetKeywordList(game_->RewardKeyword[i]);
    }
  }
  for (ui::UIWidget* widget : counterWidgets_) {
    // Counter texts are blanked so the popup opens empty and fills as it counts.
    if (widget) widget->SetText(std::string());
  }
  if (game_) {
    SetKeywordList(game_->CompletedKeyword);
    if (!game_->Next.empty()) {
      if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
        // The profile's current room moves on to the next game here, before the popup is shown.
        profile->SetCurrentRoom(game_->Next, false);
      }
    }
  }
  // Achievements stay held until the count finishes, the popup closes, or GiveEndWithoutPopup
  // releases them.
  SetHold(true);
}

bool CucGameSummaryUI::GiveEndWithoutPopup(float gameTime) {
  // Prepare sets endGiven_ and only ResetGame clears it, so a game's rewards are given once,
  // through the popup or here.
  if (!game_ || endGiven_) return false;
  Prepare(gameTime);
  // No popup counts up: nothing to show, and no award waits for its end.
  prepared_ = false;
  SetHold(false);
  VLOG(MSG_COMMENT, "Level end for game " << game_->Name << " given as the level is left");
  return true;
}

void CucGameSummaryUI::Show() {
  // Show clears prepared_, so a second Show without a new Prepare only logs the warning.
  if (!prepared_) {
    VLOG(MSG_WARNING, "Could not start game summary popup, it wasn't prepared yet!!");
    return;
  }
  hom::HOMPopupManager::Instance().OpenPopup(kPopupName, true, false);
  if (okButton_) {
    okButton_->SetActive(true);
    // OK is active but hidden until the last counter finishes.
    okButton_->SetVisible(false);
  }
  // Escape first goes to the panel, whose release asks for the skip; CountUp moves it to OK at the
  // end.
  SetEscapeWidget(panel_);
  if (fx_) fx_->DeleteEffects();
  if (background_) {
    ui::UIMover::AddPartZoom(background_, 0.25f, 0.5f, true, "effects/ui_popup_fx.p2d");
  }
  skip_ = false;
  skipLater_ = false;
  introSeconds_ = 0.0f;
  prepared_ = false;
}

void CucGameSummaryUI::ResetForProfile() {
  game_ = nullptr;
  levelRunning_ = false;
  endGiven_ = false;
  step_ = 0;
  // The counters' values are not cleared here; ResetGame or ClearCounters does that.
  pause_.remaining = pause_.duration;
  skip_ = false;
  skipLater_ = false;
  introSeconds_ = 0.0f;
  introDone_ = false;
  StopCountSound();
  prepared_ = false;
}

void CucGameSummaryUI::RequestSkip() {
  // Ignored until the opening ends; an Escape during the opening is kept in skipLater_ instead.
  if (introDone_) skip_ = true;
}

void CucGameSummaryUI::CountUp(float dt) {
  if (!introDone_) {
    // An opening that never ends (a backdrop whose zoom is not ticked while another popup
    // still hides) must not keep clicks and Escape from the count for ever.
    introSeconds_ += dt;
    // The opening ends when neither panel nor backdrop has movers left, or after kIntroLongest (1
    // second) at most.
    introDone_ = (!(panel_ && panel_->HasMovers()) && !(background_ && background_->HasMovers())) ||
                 introSeconds_ >= kIntroLongest;
  }
  if (introDone_ && skipLater_) {
    skip_ = true;
    skipLater_ = false;
  }
  // Steps 0, 1 and 2 count bonus money, time bonus and quick-find; the total is never a step of
  // its own but follows their shown values.
  if (step_ < 3) {
    // Each step begins with the pause; a skip ends it at once by making it negative.
    if (pause_.remaining >= 0.0f) {
      if (skip_) {
        pause_.remaining = -1.0f;
      } else {
        pause_.remaining -= dt;
      }
      StopCountSound();
      return;
    }
    const int k = step_;
    CounterValue& counter = counters_[k];
    const float before = counter.shown;
    bool done = false;
    if (skip_) {
      counter.shown = counter.target;
    } else {
      // Each frame adds 1% of the remaining gap per hundredth of a second, but at least 100 per
      // second: a gap of 5000 with dt 0.016 adds 80, a gap of 50 adds 1.6.
      counter.shown += std::max(1.0f, (counter.target - counter.shown) * 0.01f) * dt * 100.0f;
    }
    // Overshoot is cut back to the target; a target at or below the shown value finishes in one
    // frame.
    if (counter.shown >= counter.target) {
      counter.shown = counter.target;
      done = true;
    }
    if (k == kTimeBonus) {
      // The time bonus moves from the unbanked earnings into the money as it counts.
      const int32_t moved = WholeClamped(counter.shown) - WholeClamped(before);
      if (moved != 0) {
        AddMoney(moved);
        SetGameVariable(kVarUnbankedMoney, GetGameVariable(kVarUnbankedMoney) - moved);
      }
    }
    const bool untimed = GetGameVariable(kVarPlayMode) == 2;
    if (ui::UIWidget* widget = counterWidgets_[k]) {
      widget->SetText(k == kTimeBonus && untimed
                          ? std::string("-")
                          : util::IntToGroupedString(WholeClamped(counter.shown), ',', 3));
      if (done) AddSummaryEffect(widget);
    }
    // The total is rebuilt each frame from the three shown values rather than counted itself.
    counters_[kTotal].shown =
        counters_[kBonusMoney].shown + counters_[kTimeBonus].shown + counters_[kQuickFind].shown;
    if (counterWidgets_[kTotal]) {
      counterWidgets_[kTotal]->SetText(
          util::IntToGroupedString(WholeClamped(counters_[kTotal].shown), ',', 3));
    }
    if (done) {
      ++step_;
      pause_.remaining = pause_.duration;
      // After the third counter step_ jumps to kFinished, which keeps later frames out of this
      // block.
      if (step_ >= 3) {
        AddSummaryEffect(counterWidgets_[kTotal]);
        step_ = kFinished;
        if (okButton_) {
          okButton_->SetVisible(true);
          SetEscapeWidget(okButton_);
          AddSummaryEffect(okButton_);
        }
        SetHold(false);
      }
    } else {
      // The loop sound starts once per counter and runs until a pause, the end or the popup's
      // close stops it.
      if (!countSound_) {
        hom::HOMAudioManager::Instance().StartActiveLoop("score_countup", this);
        countSound_ = true;
      }
      return;
    }
  }
  // Once finished, any loop still running is stopped on every frame.
  StopCountSound();
}

void CucGameSummaryUI::Close() {
  hom::HOMPopupManager::Instance().ClosePopup(kPopupName, false);
  if (okButton_) okButton_->SetActive(false);
  if (fx_) fx_->DeleteEffects();
}

void CucGameSummaryUI::OnPopupUpdate(gameflow::UIPopup*, uintptr_t user) {
  auto* self = reinterpret_cast<CucGameSummaryUI*>(user);
  // The frame time comes from the global game clock.
  if (self) self->CountUp(GameClock::Instance().frameTime);
}

void CucGameSummaryUI::OnPopupClose(gameflow::UIPopup*, uintptr_t user) {
  auto* self = reinterpret_cast<CucGameSummaryUI*>(user);
  if (!self) return;
  self->StopCountSound();
  self->SetHold(false);
}

void CucGameSummaryUI::OnSkipClick(int32_t, ui::UIWidget*) {
  // A click while the popup opens is the end of the one that opened it and skips nothing;
  // Escape asks for the count's end whenever it comes, so the skip waits for the opening.
  if (!introDone_ && input::KeyboardDevice::Instance().IsKeyDown(VK_ESCAPE)) skipLater_ = true;
  RequestSkip();
}

void CucGameSummaryUI::OnOkClick(int32_t, ui::UIWidget*) {
  Close();
}

void CucGameSummaryUI::AddSummaryEffect(ui::UIWidget* widget) {
  if (!widget) return;
  if (fx_) {
    hom::HOMEffect* effect = hom::HOMEffectFactory::Instance().Create(
        "summaryfx", widget->position, widget->size, false, -1, nullptr);
    fx_->AddEffect(effect);
  }
  // During a skip the per-counter sounds are silent, but OK's sound still plays.
  if (!skip_ || widget == okButton_) {
    hom::HOMAudioManager::Instance().PlaySfx("summary_result", 1.0f);
  }
}

void CucGameSummaryUI::StopCountSound() {
  if (!countSound_) return;
  hom::HOMAudioManager::Instance().StopActiveLoop("score_countup", this);
  countSound_ = false;
}

void CucGameSummaryUI::SetEscapeWidget(const ui::UIWidget* widget) {
  hom::HOMPopupManager::PopupRecord* record =
      hom::HOMPopupManager::Instance().FindPopup(kPopupName);
  // The escape widget is stored on the engine popup by name.
  if (record && record->enginePopup && widget) record->enginePopup->escapeWidget = widget->name;
}

void CucGameSummaryUI::SetHold(bool hold) {
  // The hold flag lives on the application's achievements.
  if (Achievements* achievements = AppAchievements()) achievements->hold = hold;
}
