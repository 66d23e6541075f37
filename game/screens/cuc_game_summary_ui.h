// The running game's earnings (bonus money, time bonus, quick-find bonus, total and the game
// time, kept in game variables 500 to 504 so a game can be continued) and the end-of-game
// popup "minigame_summary" that pays the time bonus and counts the earnings up one after
// the other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "ui/ui_widget.h"

struct CucGameInfo;
namespace gameflow {
class UIPopup;
}
namespace hom {
class HOMEffect;
}

// The summary's effects, drawn over the popup's panel.
class CucGameSummaryFXHelper : public ui::UIWidget {
 public:
  static constexpr const char* kName = "__CUC_GAMESUMMARY_FX_HELPER__";
  explicit CucGameSummaryFXHelper(ui::UIWidget* parent);
  ~CucGameSummaryFXHelper() override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  // Takes the effect and starts it.
  void AddEffect(hom::HOMEffect* effect);
  void DeleteEffects();
  size_t EffectCount() const { return effects_.size(); }

 private:
  std::vector<hom::HOMEffect*> effects_;  // owned
};

class CucGameSummaryUI {
 public:
  static constexpr const char* kPanelFile = "ui/minigame_summary.ui";
  static constexpr const char* kPopupName = "minigame_summary";
  enum Counter : int { kBonusMoney = 0, kTimeBonus = 1, kQuickFind = 2, kTotal = 3, kCounters = 4 };
  static constexpr int32_t kFinished = 6;
  struct CounterValue {
    float shown = 0.0f;
    float target = 0.0f;
  };

  static CucGameSummaryUI& Instance();
  // Deletes the object; the next Instance builds it again (tests).
  static void ResetInstance();

  CucGameSummaryUI();
  ~CucGameSummaryUI();
  CucGameSummaryUI(const CucGameSummaryUI&) = delete;
  CucGameSummaryUI& operator=(const CucGameSummaryUI&) = delete;

  void ResetGame(const CucGameInfo* game, bool resumed);
  void ClearCounters();
  void SaveProgress();
  // Adds to a counter's target and stores the counters.
  void AddEarnings(int counter, float amount);
  // Money the running level paid by other ways (a money action, a coin picked up) is money
  // earned too; outside a level (the shop, the map) it belongs to no summary.
  void AddLevelMoney(int32_t amount);
  bool IsLevelRunning() const { return levelRunning_; }
  void BankMoney();
  void Prepare(float gameTime);
  // The level is left (the pause's Main menu or Back to the shop) after its main minigame
  // was won and before the completion popup prepared the summary: what the summary gives
  // (the time bonus, banked as the level is left, and the keywords) is given without it.
  // False when this game's end was given already.
  bool GiveEndWithoutPopup(float gameTime);
  void Show();
  void ResetForProfile();
  // One frame of the count-up (the popup's per-frame callback calls it).
  void CountUp(float dt);
  void RequestSkip();
  void Close();

  const CucGameInfo* GetGame() const { return game_; }
  const CounterValue& GetCounter(int index) const { return counters_[index]; }
  int32_t GetStep() const { return step_; }
  float GetGameTime() const { return gameTime_; }
  bool IsPrepared() const { return prepared_; }
  bool IsSkipRequested() const { return skip_; }
  bool IsIntroDone() const { return introDone_; }
  bool IsCountSoundOn() const { return countSound_; }
  const math::Counter& GetPauseTimer() const { return pause_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetCounterWidget(int index) const { return counterWidgets_[index]; }
  ui::UIWidget* GetOkButton() const { return okButton_; }
  CucGameSummaryFXHelper* GetEffectWidget() const { return fx_; }

 private:
  static void OnPopupUpdate(gameflow::UIPopup* popup, uintptr_t user);
  static void OnPopupClose(gameflow::UIPopup* popup, uintptr_t user);
  void OnSkipClick(int32_t eventId, ui::UIWidget* widget);
  void OnOkClick(int32_t eventId, ui::UIWidget* widget);
  void AddSummaryEffect(ui::UIWidget* widget);
  void StopCountSound();
  void SetHold(bool hold);
  // Escape answers the popup as the click a player would give it now: on the count (which it
  // hurries), then, once shown, on OK.
  void SetEscapeWidget(const ui::UIWidget* widget);

  const CucGameInfo* game_ = nullptr;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* background_ = nullptr;
  ui::UIWidget* okButton_ = nullptr;
  ui::UIWidget* counterWidgets_[kCounters] = {};
  CucGameSummaryFXHelper* fx_ = nullptr;
  CounterValue counters_[kCounters];
  int32_t step_ = 0;
  float gameTime_ = 0.0f;
  math::Counter pause_{1.0f, 1.0f};
  bool skip_ = false;
  bool skipLater_ = false;  // asked during the opening, taken at its end
  float introSeconds_ = 0.0f;
  static constexpr float kIntroLongest = 1.0f;  // the opening's animation takes 0.75 s
  bool introDone_ = false;
  bool countSound_ = false;
  bool prepared_ = false;
  bool endGiven_ = false;      // Prepare ran for the running game: its rewards are given
  bool levelRunning_ = false;  // from ResetGame until the play state banks and leaves
};
