#include "gameflow/game_flow_manager.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "app/app_base.h"
#include "app/window_handler.h"
#include "audio/audio.h"
#include "core/game_clock.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/profiler.h"
#include "gameflow/popup_manager.h"
#include "platform/kernel/kernel.h"
#include "ui/console.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace gameflow {

namespace {

WindowHandler* FlowWindowHandler() {
  AppBase* app = AppBase::Get();
  return app ? app->GetWindowHandler() : nullptr;
}

}  // namespace

GameFlowManager& GameFlowManager::Instance() {
  static GameFlowManager manager;
  return manager;
}

GameFlowManager::GameFlowManager() : num::NamedSet<GameState*>(true) {}

// The transitions go before the states (members before the base).
GameFlowManager::~GameFlowManager() {
  delayedCommands_.clear();
  current_ = nullptr;
  pending_ = nullptr;
  // States still held here mean the process is ending without the shut-down (exit() from a
  // fatal path, such as a lost window system): their destructors would reach managers that
  // are gone by now, so they are left to the process's end.
  for (auto& entry : *this) static_cast<void>(entry.second.release());
  Clear();
}

GameState* GameFlowManager::Register(const std::string& name, GameState* state) {
  if (!state) return nullptr;
  std::unique_ptr<GameState> owned(state);
  if (Find(name)) {
    VLOG(MSG_ERROR, "Duplicating the same game name into the game flow manager: " << name);
    return nullptr;
  }
  owned->SetName(name);
  Add(name, std::move(owned));
  return state;
}

std::string GameFlowManager::GetCurrentStateName() const {
  return current_ ? current_->GetName() : std::string("unknown");
}

void GameFlowManager::Enter(GameState* state) {
  if (!state) {
    VLOG(MSG_WARNING, "Trying to enter an invalid state into game flow manager");
    return;
  }
  if (current_) current_->Exit();
  current_ = state;
  pending_ = nullptr;
  state->PreEnter();
  state->Enter();
  // The time spent leaving and loading is not handed to the next frame as one long frame.
  GameClock::Instance().Update();
  GameClock::Instance().Update();
}

void GameFlowManager::Jump(const std::string& name) {
  GameState* state = Find(name);
  if (!state) {
    VLOG(MSG_WARNING, "Trying to jump to an invalid state");
    return;
  }
  Enter(state);
}

void GameFlowManager::GoTo(const std::string& name, float delay) {
  GameState* state = Find(name);
  if (!state) {
    VLOG(MSG_FATAL, "Unable to go to state " << name);
    return;
  }
  pending_ = state;
  pendingDelay_ = delay;
}

void GameFlowManager::TransitionTo(const std::string& transition, const std::string& state,
                                   const std::string& command, TransitionCallback callback) {
  if (!current_ && !pending_) {
    Jump(state);
    return;
  }
  transitions_.Start(transition, state, command, callback);
}

bool GameFlowManager::IsPaused() const {
  if (!pauseWhenInactive) return false;
  if (GameClock::Instance().totalTime - focusGainTime <= kFocusPauseTime) return true;
  WindowHandler* handler = FlowWindowHandler();
  return handler && handler->sleeping;
}

void GameFlowManager::Tick() {
  const float dt = GameClock::Instance().frameTime;
  const bool paused = IsPaused();

  if (current_) {
    util::SystemError& error = util::SystemError::Instance();
    if (error.code != util::SystemError::kNoError) util::SystemError::Show(error, error.code);

    UIPopupManager::Instance().Tick(dt);
    {
      util::ProfilingScope scope("GameLoop");
      UpdateFrame(dt, paused);
    }
    if (AppBase::Get()) {
      util::ProfilingScope scope("Render");
      DrawCurrent();
      transitions_.Render();
    }
    if (RunDelayedCommand(dt)) return;
  }

  if (pending_) {
    pendingDelay_ -= dt;
    if (pendingDelay_ < 0.0f) Enter(pending_);
  }
  audio::Audio::Instance().Update(dt);
}

void GameFlowManager::UpdateFrame(float dt, bool paused) {
  if (!transitions_.IsRunning()) {
    if (!paused) {
      current_->Update(dt);
    } else if (updateWhilePaused) {
      current_->Update(0.0f);
    }
    if (frameHook_) frameHook_(dt);
    input::KeyboardDevice::Instance().Update();
    input::MouseDevice::Instance().Update(dt);
    return;
  }

  // Keyboard and mouse rest while a transition runs; the user interface still ticks.
  if (!paused) {
    transitions_.Tick(dt);
    GameTransition* running = transitions_.GetOut();
    if (!running || running->IsFinished()) running = transitions_.GetIn();
    const bool realTime = !running || running->KeepsStateUpdating() || running->IsFinished();
    current_->UpdateInTransition(realTime ? dt : 0.0f);
  } else if (updateWhilePaused) {
    transitions_.Tick(0.0f);
    current_->UpdateInTransition(0.0f);
  }
  ui::UIManager::Instance().Tick(dt);
  if (frameHook_) frameHook_(dt);
}

void GameFlowManager::DrawCurrent() {
  if (!current_ || !current_->active) return;
  if (current_->Render()) return;

  // The frame was not shown (the display was lost, typically): wait, then ask for the
  // display back, but not in full screen while the window is in the background or Alt is
  // held (an Alt+Tab under way).
  Sleep(kLostFrameSleepMs);
  WindowHandler* handler = FlowWindowHandler();
  if (handler && handler->sleeping) return;
  if (handler && handler->fullScreen && (!handler->active || input::IsAltDown())) return;
  // The application resets the display (it may do more than its window handler).
  if (!handler) return;
  if (AppBase* app = AppBase::Get()) {
    app->ResetDisplay();
  } else {
    handler->ApplyDisplayMode();
  }
}

bool GameFlowManager::RunDelayedCommand(float dt) {
  for (size_t i = 0; i < delayedCommands_.size(); ++i) {
    delayedCommands_[i].delay -= dt;
    if (delayedCommands_[i].delay < 0.0f) {
      const std::string line = delayedCommands_[i].command;
      delayedCommands_.erase(delayedCommands_.begin() + static_cast<std::ptrdiff_t>(i));
      console::Console::Instance().Execute(line);
      return true;
    }
  }
  return false;
}

void GameFlowManager::AddDelayedCommand(const std::string& command, float delay) {
  delayedCommands_.push_back(DelayedCommand{delay, command});
}

void GameFlowManager::OnLanguageChanged() {
  AppBase* app = AppBase::Get();
  if (app && app->GetRMS()) {
    ui::UIManager::Instance().SetLanguageName(app->GetRMS()->GetLanguageText());
  }
  for (auto& entry : *this) {
    if (entry.second) entry.second->OnLanguageChanged();
  }
}

void GameFlowManager::Navigate(int horizontal, int vertical, int press) {
  if (current_ && !transitions_.IsRunning()) current_->Navigate(horizontal, vertical, press);
}

void GameFlowManager::OnWindowFocus(bool gained) {
  GameFlowManager& manager = Instance();
  if (gained) {
    manager.focusGainTime = GameClock::Instance().totalTime;
    if (manager.current_) manager.current_->OnFocusGained();
  } else if (manager.current_) {
    manager.current_->OnFocusLost();
  }
}

void GameFlowManager::Shutdown() {
  if (current_) current_->Exit();
  current_ = nullptr;
  pending_ = nullptr;
  Clear();
}

void GameFlowManager::Reset() {
  transitions_.Reset();
  delayedCommands_.clear();
  frameHook_ = nullptr;
  current_ = nullptr;
  pending_ = nullptr;
  pendingDelay_ = 0.0f;
  Clear();
  pauseWhenInactive = true;
  updateWhilePaused = true;
  focusGainTime = 0.0f;
}

}  // namespace gameflow
