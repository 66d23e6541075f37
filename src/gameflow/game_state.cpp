/*
 * Implements the base state's lifecycle. Enter logs, stamps enterTime from the high-resolution
 * counter and marks the state active; Exit logs, plays the transition sample and clears active;
 * Update only counts frames.
 */
#include "gameflow/game_state.h"

#include "audio/audio.h"
#include "core/log.h"
#include "gameflow/game_flow_manager.h"
#include "platform/kernel/kernel.h"

namespace gameflow {

namespace {

// Counter seconds straight from the high-resolution counter.
float StateCounterSeconds() {
  int64_t count = 0;
  int64_t frequency = 1;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  // A zero or negative frequency would make the division meaningless, so such a counter reads as 0
  // seconds.
  if (frequency <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(count) / static_cast<double>(frequency));
}

}  // namespace

bool GameState::Enter() {
  VLOG(MSG_COMMENT, "Entering game state " << name);
  enterTime = StateCounterSeconds();
  active = true;
  return true;
}

bool GameState::Exit() {
  VLOG(MSG_COMMENT, "Exiting game state " << name);
  audio::Audio::Instance().PlaySample(kExitSample, 1.0f);
  active = false;
  return true;
}

bool GameState::Update(float /*dt*/) {
  ++updateCount;
  return true;
}

void GameState::GoToNextState() {
  // The flow manager is called with empty strings for everything except the target state.
  if (nextState.empty()) return;
  GameFlowManager::Instance().TransitionTo("", nextState, "", TransitionCallback());
}

}  // namespace gameflow
