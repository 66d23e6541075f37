// Screen transitions: the transition base with its two countdowns (main, then hold) and the
// kinds the transition manager makes by name. Positions of every kind are screen fractions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/delegate.h"

class ImageCache;

namespace vfx {
class VFXSwirlGrid;
}

namespace gameflow {

class GameTransition;
class TransitionManager;

// Fired once with the transition when its hold runs out. The manager's widget bindings call
// their first callback with null.
using TransitionCallback = Delegate<void(GameTransition*)>;

struct TransitionColor {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
};

class GameTransition {
 public:
  explicit GameTransition(const std::string& requestedName = std::string());
  virtual ~GameTransition();
  GameTransition(const GameTransition&) = delete;
  GameTransition& operator=(const GameTransition&) = delete;

  virtual void Render();
  // A second drawing hook: no kind overrides it and nothing calls it.
  virtual void RenderExtra();
  // Main counts down first, then hold; when hold runs out the command runs and the callback
  // fires, once. Does nothing once hold is below 0.
  virtual void Tick(float dt);
  // False: the state under the transition gets a frame time of 0.
  virtual bool KeepsStateUpdating() const;
  virtual bool IsOverlay() const;
  // -1.0: no speed of its own.
  virtual float GetSpeed() const;

  // Main's progress; 1 - that when reversed (an in transition runs from 1 to 0).
  float GetProgress() const;
  // Both countdowns below 0.
  bool IsFinished() const;

  TransitionColor color;
  math::Counter main{0.8f, 0.8f};
  math::Counter hold{0.1f, 0.1f};
  TransitionCallback callback;
  std::string command;
  // The name it was requested under; empty for a random pick.
  std::string name;
  float speed = 1.0f;
  bool reversed = false;
  TransitionManager* owner = nullptr;
};

// The kinds drawn as 60 x 40 cells; a kind says which cells are covered.
class GameTransitionCells : public GameTransition {
 public:
  static constexpr int kColumns = 60;
  static constexpr int kRows = 40;
  using GameTransition::GameTransition;
  void Render() override;
  virtual bool IsCellCovered(int column, int row) const = 0;
};

// Alternate bands of four rows wipe in from opposite sides.
class GameTransitionXWipe : public GameTransitionCells {
 public:
  using GameTransitionCells::GameTransitionCells;
  bool IsCellCovered(int column, int row) const override;
};

// A disc grows from the centre until it reaches the corners.
class GameTransitionCircle : public GameTransitionCells {
 public:
  using GameTransitionCells::GameTransitionCells;
  bool IsCellCovered(int column, int row) const override;
};

// A diagonal sweep from the top-left corner.
class GameTransitionGrid : public GameTransitionCells {
 public:
  using GameTransitionCells::GameTransitionCells;
  bool IsCellCovered(int column, int row) const override;
};

// A strip growing from the left edge (out); the cover leaves towards the right (in).
class GameTransitionRoll : public GameTransition {
 public:
  using GameTransition::GameTransition;
  void Render() override;
};

// A ring of 32 segments closing on the centre (out) or opening (in).
class GameTransitionIris : public GameTransition {
 public:
  static constexpr int kSegments = 32;
  using GameTransition::GameTransition;
  void Render() override;
};

// The whole screen fades to the colour (out) or from it (in).
class GameTransitionFade : public GameTransition {
 public:
  using GameTransition::GameTransition;
  void Render() override;
};

// The fade with a 0.3 s main countdown.
class GameTransitionFadeWhite : public GameTransitionFade {
 public:
  explicit GameTransitionFadeWhite(const std::string& requestedName = std::string());
};

// A picture of the current state, captured in the first tick, swirled away through a swirl
// grid. "swirl" captures what the state draws under its user interface, "swirl_all" the
// whole screen.
class GameTransitionSwirl : public GameTransition {
 public:
  GameTransitionSwirl(const std::string& requestedName, bool all);
  ~GameTransitionSwirl() override;
  void Render() override;
  void Tick(float dt) override;
  bool KeepsStateUpdating() const override;
  bool IsOverlay() const override;
  float GetSpeed() const override;
  // Makes the swirl grid and captures the current state into a pooled render target.
  void InitTexture();

  ImageCache* GetPicture() const { return picture_; }
  vfx::VFXSwirlGrid* GetGrid() const { return grid_.get(); }
  bool CapturesAll() const { return all_; }

 private:
  void ReleasePicture();

  ImageCache* picture_ = nullptr;
  std::unique_ptr<vfx::VFXSwirlGrid> grid_;
  bool all_ = false;
};

// The smallest power of two from 2 up to 2^31 that is not below the value; 0 when none is.
uint32_t NextPowerOfTwo(uint32_t value);

}  // namespace gameflow
