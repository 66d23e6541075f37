// The game-state machine: states registered by name (case folded, owned), the current state,
// at most one pending state with a delay, the screen-transition manager, a frame hook and a
// list of delayed console commands. Its Tick drives each frame of the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "gameflow/game_state.h"
#include "gameflow/transition_manager.h"

class WindowHandler;

namespace gameflow {

class GameFlowManager : public num::NamedSet<GameState*> {
 public:
  struct DelayedCommand {
    float delay = 0.0f;   // seconds still to wait
    std::string command;  // one console line
  };
  using FrameHook = void (*)(float dt);

  static constexpr float kFocusPauseTime = 0.3f;
  static constexpr uint32_t kLostFrameSleepMs = 100;

  // The one manager, made on first use and destroyed at program exit.
  static GameFlowManager& Instance();

  GameFlowManager();
  ~GameFlowManager() override;
  GameFlowManager(const GameFlowManager&) = delete;
  GameFlowManager& operator=(const GameFlowManager&) = delete;

  // Takes the state and names it; a name registered already deletes the offered state and
  // returns null.
  GameState* Register(const std::string& name, GameState* state);
  GameState* GetCurrentState() const { return current_; }
  // "unknown" without a current state.
  std::string GetCurrentStateName() const;
  GameState* GetPendingState() const { return pending_; }
  float GetPendingDelay() const { return pendingDelay_; }

  // Switches at once: exits the current state (the same one too), drops any pending state.
  void Enter(GameState* state);
  // Enters the named state at once; an unknown name changes nothing.
  void Jump(const std::string& name);
  // Makes the named state pending; Tick enters it once the delay has gone below 0. An
  // unknown name keeps the earlier request.
  void GoTo(const std::string& name, float delay);
  // Through a screen transition; with neither a current nor a pending state, a Jump.
  void TransitionTo(const std::string& transition, const std::string& state,
                    const std::string& command, TransitionCallback callback);
  // One frame, with the game clock's frame time.
  void Tick();
  // Gives the user interface the saved language, then tells every state.
  void OnLanguageChanged();
  // A navigation step for the current state; nothing while a transition runs.
  virtual void Navigate(int horizontal, int vertical, int press);

  // Paused while the window handler sleeps for lack of focus and shortly after the focus
  // came back (only the latter without an application).
  bool IsPaused() const;

  TransitionManager& GetTransitions() { return transitions_; }
  const TransitionManager& GetTransitions() const { return transitions_; }

  void SetFrameHook(FrameHook hook) { frameHook_ = hook; }
  FrameHook GetFrameHook() const { return frameHook_; }
  // Runs the console line once its delay has gone below 0; one command a frame at most.
  void AddDelayedCommand(const std::string& command, float delay);
  const std::vector<DelayedCommand>& GetDelayedCommands() const { return delayedCommands_; }

  // Focus changes of the game window: the time stamp of a gain, then the current state's
  // focus operation. The application calls it (GameApp::OnWindowFocus).
  static void OnWindowFocus(bool gained);

  // The application's shut-down: the current state exits, then every state is deleted.
  void Shutdown();

  // Back to the construction state (for tests): states deleted, no current or pending
  // state, no transition, commands and frame hook cleared, flags, focus time and this
  // layer's hooks at their defaults.
  void Reset();

  bool pauseWhenInactive = true;
  bool updateWhilePaused = true;
  float focusGainTime = 0.0f;  // the game clock's total time at the last focus gain

 private:
  void UpdateFrame(float dt, bool paused);
  void DrawCurrent();
  // True when a due command ran (and so ends the frame).
  bool RunDelayedCommand(float dt);

  GameState* current_ = nullptr;
  GameState* pending_ = nullptr;
  float pendingDelay_ = 0.0f;
  TransitionManager transitions_;
  FrameHook frameHook_ = nullptr;
  std::vector<DelayedCommand> delayedCommands_;
};

}  // namespace gameflow
