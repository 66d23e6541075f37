// The base of the game's in-game screens (map, shop, play, cutscene): time spent in the game,
// the game-screen UI's frame, the tutorial's frame, the pause popup on Escape and the "fade"
// transition; and the switches through which any part of the game moves to another screen.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "hom/state/hom_game_state.h"

namespace hom {
class HOMItem;
}
namespace ui {
class UIWidget;
}

// Seconds since 1970, read when a state is entered and left to count the time in game.
class CucClock {
 public:
  virtual ~CucClock() = default;
  // The C library's time.
  virtual std::time_t Now() const;
  // The one clock of the running game.
  static const CucClock& System();
};

// Tutorials are on (game variable 2 equals 1).
bool IsTutorialOn();
// Marks the tutorial's step done.
void CompleteTutorialStep(int step);

// Forgets cached widget pointers when their widgets are destroyed: each watched slot is set
// to null when the UI manager reports its widget gone.
class CucWidgetWatch {
 public:
  CucWidgetWatch();
  ~CucWidgetWatch();
  CucWidgetWatch(const CucWidgetWatch&) = delete;
  CucWidgetWatch& operator=(const CucWidgetWatch&) = delete;

  void Watch(ui::UIWidget** slot);
  // The slot's owner goes away: the slot is no longer cleared.
  void Unwatch(ui::UIWidget** slot);
  // Listens again (after the UI manager dropped its listeners).
  void Listen();

 private:
  static void OnWidgetGone(ui::UIWidget* widget, void* user);
  std::vector<ui::UIWidget**> slots_;
};

class CucGameState : public hom::HOMGameState {
 public:
  CucGameState(camera::AbstractCamera* camera, const std::string& panelFile);
  ~CucGameState() override;

  bool Enter() override;
  bool Exit() override;
  bool Update(float dt) override;
  // The tutorial draws over the framework's top layer, inside the frame the render shows;
  // under a popup panel its veil goes below the panels.
  bool RenderBelowUI() override;
  bool RenderAboveUI() override;
  std::string GetTypeName() const override { return "cuc_game_state"; }
  std::string GetTransitionName() override { return "fade"; }
  void BuildDebugMenu() override;
  void RemoveDebugMenuItems() override;
  void OnKeyDown(const input::KeyRecord& key) override;

  // A state or room change is queued or runs, or the first update has not run yet.
  bool IsChanging() const { return GetInputLock() >= 1; }
  std::time_t GetEnterTime() const { return enterTime_; }
  // The clock the time in game is read from (not owned; it outlives the state).
  void SetClock(const CucClock& clock) { clock_ = &clock; }

  // What the switches pass to the screen they reach, so the base needs none of its screens:
  // the name a switch without one shows again (empty: none), and whether the screen resumes a
  // saved game rather than starting one (only the play screen has a game to resume).
  virtual std::string GetLoadedName() const { return std::string(); }
  virtual void SetResumed(bool) {}

 private:
  const CucClock* clock_ = &CucClock::System();
  std::time_t enterTime_ = 0;
};

// A game state without screen of its own yet: it keeps the name queued for it.
class CucPlainGameState : public CucGameState {
 public:
  using CucGameState::CucGameState;
  void Load(const std::string& name) override { loaded_ = name; }
  void OnUpdate(float, bool) override {}
  std::string GetLoadedName() const override { return loaded_; }

 private:
  std::string loaded_;
};

// The state switches. A target that is not registered does nothing; a target that is not
// current is reached from the from-state's queued change, or at once through "fade" without
// one; the name is queued for the target either way.
void GoToMainMenuState(int32_t eventId, ui::UIWidget* sender);
void GoToCutsceneState(const std::string& step, hom::HOMGameState* from);
void GoToGameMapState(const std::string& location, hom::HOMGameState* from);
void GoToShopState(const std::string& shop, hom::HOMGameState* from);
void GoToPlayState(const std::string& game, bool resumed, hom::HOMGameState* from);
// A story step that is due (its level was won) and was never started: a won level left
// through the pause before its end led on. Goes to the cutscene with it and answers true;
// false when none waits. The next Play (the main menu's, the shop's Play and Map) asks first.
bool GoToPendingStory(hom::HOMGameState* from);
