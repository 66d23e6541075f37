// The base of every game state: one screen of the game (menu, map, play screen, cutscene,
// editor) run by the game-flow manager. It logs entering and leaving, plays the transition
// sample on every exit, and keeps the time of its last entry and whether it is active.
#pragma once

#include <cstdint>
#include <string>

namespace gameflow {

class GameState {
 public:
  static constexpr const char* kDefaultName = "Base State";
  static constexpr const char* kExitSample = "screen_transition";

  GameState() = default;
  virtual ~GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // Derived states call these two from their own. Their results are not examined.
  virtual bool Enter();
  virtual bool Exit();
  virtual void OnLanguageChanged() {}
  virtual bool Update(float dt);
  // The frame of a state under a running screen transition.
  virtual bool UpdateInTransition(float /*dt*/) { return true; }
  // Draws the whole frame (begin, clear, draw, end, present); false when it was not shown.
  virtual bool Render() = 0;
  // Runs just before Enter: the place to warm up textures.
  virtual void PreEnter() = 0;
  virtual void DrawWithFlags(bool /*drawFront*/, bool /*drawUI*/) {}
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  virtual std::string GetTypeName() const { return "state"; }
  virtual void Navigate(int /*horizontal*/, int /*vertical*/, int /*press*/) {}

  // A random transition to nextState; nothing while it is empty.
  void GoToNextState();

  const std::string& GetName() const { return name; }
  void SetName(const std::string& n) { name = n; }
  bool IsActive() const { return active; }

  std::string name = kDefaultName;  // the registered name once registered
  float enterTime = 0.0f;           // counter seconds at the last Enter
  bool active = false;              // from Enter to Exit; only an active state is drawn
  int32_t updateCount = 0;
  std::string nextState;
};

}  // namespace gameflow
