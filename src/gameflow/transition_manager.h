// Makes screen transitions by name or at random, runs the out and the in transition of a
// state change with the user interface's input off, and lets widgets change state through
// a transition when clicked. The game-state machine holds one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "gameflow/game_transition.h"
#include "ui/input_latch.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

class TransitionManager {
 public:
  // Makes a new transition of one kind; gets the name it was requested under.
  using CreateFunction = std::unique_ptr<GameTransition> (*)(const std::string& name);

  struct TransitionCreator {
    CreateFunction create = nullptr;
    std::string name;
  };

  struct WidgetBinding {
    std::string stateName;
    // Kept from the binding call; a click picks a kind at random.
    std::string transitionName;
    ui::UIWidget* widget = nullptr;
    TransitionCallback first;
    TransitionCallback second;
  };

  // Colour black; registers "xwipe", "circle", "grid", "roll", "iris", "fade" (random) and
  // "fadewhite", "swirl", "swirl_all" (by name only).
  TransitionManager();
  ~TransitionManager();
  TransitionManager(const TransitionManager&) = delete;
  TransitionManager& operator=(const TransitionManager&) = delete;

  // A name registered already is logged and keeps its first creator.
  void RegisterKind(const std::string& name, CreateFunction create, bool random);
  // An out and an in transition of the named kind (case folded), or of a random kind for an
  // empty name. An unknown name leaves both results as they were.
  void CreateTransition(const std::string& name, std::unique_ptr<GameTransition>* out,
                        std::unique_ptr<GameTransition>* in);
  // Throws the running pair away (no callback, no command of theirs runs) and starts a new
  // one; the out transition gets the command and the callback, and the state is entered
  // when it has finished.
  void Start(const std::string& transitionName, const std::string& stateName,
             const std::string& command, const TransitionCallback& callback);
  void Tick(float dt);
  void Render();
  // An out or an in transition is present.
  bool IsRunning() const;

  // A click on the widget (left button released) changes to the state through a randomly
  // picked transition. One binding a widget.
  void BindWidget(ui::UIWidget* widget, const std::string& stateName,
                  const std::string& transitionName, const TransitionCallback& first,
                  const TransitionCallback& second);
  void OnBoundWidgetClicked(int32_t eventId, ui::UIWidget* widget);

  // The running transition: out, else in, else null.
  GameTransition* GetRunning() const { return out_ ? out_.get() : in_.get(); }
  GameTransition* GetOut() const { return out_.get(); }
  GameTransition* GetIn() const { return in_.get(); }
  const std::string& GetTarget() const { return target_; }
  const TransitionColor& GetColor() const { return color_; }
  const TransitionCreator* FindKind(const std::string& name) const { return kinds_.Find(name); }
  const std::vector<TransitionCreator*>& GetRandomKinds() const { return randomKinds_; }
  const std::vector<WidgetBinding>& GetBindings() const { return bindings_; }

  // Back to the state after construction (for tests): no pair, no target, no bindings,
  // only the built-in kinds.
  void Reset();

  // The pseudo-random numbers of random picks: the C library's rand when none is set.
  // Returns the previous source.
  using RandomSource = int (*)();
  static RandomSource SetRandomSource(RandomSource source);

 private:
  void RegisterBuiltInKinds();
  int NextRandom() const;
  // A bound widget that is destroyed loses its binding.
  static void OnWidgetDestroyed(ui::UIWidget* widget, void* user);
  // The clicks a player gave the new screen while its in transition ran, handed to the user
  // interface now that it listens again.
  void DeliverHeldClicks();

  TransitionColor color_{0, 0, 0};
  num::NamedSet<TransitionCreator*> kinds_{true};
  // Registration order: a random pick without random kinds takes from these.
  std::vector<TransitionCreator*> allKinds_;
  std::vector<TransitionCreator*> randomKinds_;
  std::unique_ptr<GameTransition> out_;
  std::unique_ptr<GameTransition> in_;
  // Transitions replaced while one of them was ticking (a callback that starts another);
  // kept alive until the next tick.
  std::vector<std::unique_ptr<GameTransition>> retired_;
  std::string target_;
  std::vector<WidgetBinding> bindings_;
  // The left button while the in transition runs: the new screen is shown then, and a click
  // on it is held instead of lost.
  input::ButtonEvents heldClicks_{0};
};

}  // namespace gameflow
