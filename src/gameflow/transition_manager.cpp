/*
 * Runs game-state changes behind a pair of screen transitions. CreateTransition builds two
 * transitions of one kind, the second reversed, and Start stores them together with the target
 * state. Each Tick plays the out transition with UI input off and switches the game flow to the
 * target when it finishes. It then plays the in transition, turns input back on and replays the
 * clicks held meanwhile. Kinds are registered by name, some also in a random pool used when no
 * name is given, and bound widgets start such a change on release.
 */
#include "gameflow/transition_manager.h"

#include <cstdlib>
#include <utility>

#include "core/log.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/graphics.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace gameflow {

namespace {

// Shared by every manager in the program; when it is null, std::rand is used.
TransitionManager::RandomSource g_transitionRandomSource = nullptr;

template <typename Kind>
std::unique_ptr<GameTransition> MakeTransitionOfKind(const std::string& name) {
  return std::make_unique<Kind>(name);
}

std::unique_ptr<GameTransition> MakeSwirlTransition(const std::string& name) {
  return std::make_unique<GameTransitionSwirl>(name, false);
}

std::unique_ptr<GameTransition> MakeSwirlAllTransition(const std::string& name) {
  return std::make_unique<GameTransitionSwirl>(name, true);
}

void SetTransitionInput(bool enable) {
  ui::UIManager::Instance().EnableInput(enable);
}

}  // namespace

TransitionManager::TransitionManager() {
  // Made first, so the UI manager outlives this manager and its unregistration at exit.
  ui::UIManager::Instance();
  RegisterBuiltInKinds();
}

TransitionManager::~TransitionManager() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
}

// user is the manager passed at registration. Dropping the destroyed widget's binding stops a
// later widget at the same address from matching it.
void TransitionManager::OnWidgetDestroyed(ui::UIWidget* widget, void* user) {
  auto* self = static_cast<TransitionManager*>(user);
  std::erase_if(self->bindings_, [widget](const WidgetBinding& b) { return b.widget == widget; });
}

void TransitionManager::RegisterBuiltInKinds() {
  // The six kinds flagged true form the random pool; fadewhite and both swirls are made only when
  // named.
  RegisterKind("xwipe", &MakeTransitionOfKind<GameTransitionXWipe>, true);
  RegisterKind("circle", &MakeTransitionOfKind<GameTransitionCircle>, true);
  RegisterKind("grid", &MakeTransitionOfKind<GameTransitionGrid>, true);
  RegisterKind("roll", &MakeTransitionOfKind<GameTransitionRoll>, true);
  RegisterKind("iris", &MakeTransitionOfKind<GameTransitionIris>, true);
  RegisterKind("fade", &MakeTransitionOfKind<GameTransitionFade>, true);
  RegisterKind("fadewhite", &MakeTransitionOfKind<GameTransitionFadeWhite>, false);
  RegisterKind("swirl", &MakeSwirlTransition, false);
  RegisterKind("swirl_all", &MakeSwirlAllTransition, false);
}

void TransitionManager::RegisterKind(const std::string& name, CreateFunction create, bool random) {
  // A duplicate name logs a warning and keeps the first creator.
  if (kinds_.Find(name)) {
    VLOG(MSG_WARNING, "already created a transition " << name);
    return;
  }
  auto creator = std::make_unique<TransitionCreator>();
  creator->create = create;
  creator->name = name;
  // The table owns the creator; the two lists keep raw pointers to it, and Reset clears them
  // together with the table.
  TransitionCreator* raw = creator.get();
  if (!kinds_.Add(name, std::move(creator))) return;
  allKinds_.push_back(raw);
  if (random) randomKinds_.push_back(raw);
}

int TransitionManager::NextRandom() const {
  return g_transitionRandomSource ? g_transitionRandomSource() : std::rand();
}

TransitionManager::RandomSource TransitionManager::SetRandomSource(RandomSource source) {
  RandomSource previous = g_transitionRandomSource;
  g_transitionRandomSource = source;
  return previous;
}

void TransitionManager::CreateTransition(const std::string& name,
                                         std::unique_ptr<GameTransition>* out,
                                         std::unique_ptr<GameTransition>* in) {
  TransitionCreator* creator = nullptr;
  if (name.empty()) {
    if (!randomKinds_.empty()) {
      // The random value is cast to unsigned before the modulo, so the index stays in range. A
      // value of 13 with six random kinds picks index 1, circle.
      creator = randomKinds_[static_cast<unsigned>(NextRandom()) % randomKinds_.size()];
    } else {
      VLOG(MSG_WARNING, "No random transitions were registered; getting from the master set...");
      // With no kinds registered at all, creator stays null and nothing is created.
      if (!allKinds_.empty()) {
        creator = allKinds_[static_cast<unsigned>(NextRandom()) % allKinds_.size()];
      }
    }
  } else {
    creator = kinds_.Find(name);
  }
  if (!creator || !creator->create) {
    VLOG(MSG_WARNING, "Couldn't find transition " << name);
    return;
  }
  // The creator runs twice: the first result becomes the out transition and the second, reversed,
  // the in transition. A randomly picked kind is still created with the empty name.
  std::unique_ptr<GameTransition> first = creator->create(name);
  std::unique_ptr<GameTransition> second = creator->create(name);
  if (second) {
    second->reversed = true;
    second->owner = this;
    second->color = color_;
  }
  if (first) {
    first->owner = this;
    first->color = color_;
  }
  // A null out or in pointer discards that transition. On the failure path above, neither pointer
  // is touched.
  if (out) *out = std::move(first);
  if (in) *in = std::move(second);
}

void TransitionManager::Start(const std::string& transitionName, const std::string& stateName,
                              const std::string& command, const TransitionCallback& callback) {
  // wasRunning is read before the old pair is moved away.
  const bool wasRunning = IsRunning();
  // The old pair is kept in retired_ rather than destroyed now; the next Tick clears it.
  if (out_) retired_.push_back(std::move(out_));
  if (in_) retired_.push_back(std::move(in_));
  CreateTransition(transitionName, &out_, &in_);
  // Only the out transition carries the command and the callback.
  if (out_) {
    out_->command = command;
    out_->callback = callback;
  }
  // The target is set even when creation failed; in that case nothing is running and Tick never
  // goes to it.
  target_ = stateName;
  // The pair just thrown away had switched input off and no in transition is left to switch
  // it back on.
  if (wasRunning && !IsRunning()) SetTransitionInput(true);
}

void TransitionManager::Tick(float dt) {
  retired_.clear();
  if (out_) {
    SetTransitionInput(false);
    out_->Tick(dt);
    // When the out transition ends, click recording restarts and the flow goes to the target with
    // no delay. The return means the in transition first ticks on the next Tick.
    if (out_ && out_->IsFinished()) {
      out_.reset();
      heldClicks_.Restart();
      if (!target_.empty()) GameFlowManager::Instance().GoTo(target_, 0.0f);
    }
    return;
  }
  if (in_) {
    SetTransitionInput(false);
    in_->Tick(dt);
    if (in_ && in_->IsFinished()) {
      in_.reset();
      // Input comes back only when the in transition ends, just before the held clicks are
      // replayed.
      SetTransitionInput(true);
      DeliverHeldClicks();
    }
  }
}

void TransitionManager::DeliverHeldClicks() {
  const std::vector<input::ButtonEvent> held = heldClicks_.Take();
  ui::UIManager& manager = ui::UIManager::Instance();
  // Something else (a busy cursor, an editor) may keep the interface deaf: then it hears none.
  if (!manager.IsInputEnabled()) return;
  // Held clicks are replayed in order as left-button presses and releases at their recorded
  // positions.
  input::ButtonRecord record;
  record.button = 0;
  record.changed = true;
  bool pressed = false;
  for (const input::ButtonEvent& event : held) {
    // A release whose press fell in the out transition belongs to the old screen.
    if (!event.down && !pressed) continue;
    // pressed follows the last delivered event, so of the events up, down, up only the last two
    // are delivered.
    pressed = event.down;
    record.down = event.down;
    if (event.down) {
      manager.OnButtonDown(record, event.position);
    } else {
      manager.OnButtonUp(record, event.position);
    }
  }
}

void TransitionManager::Render() {
  GameTransition* running = GetRunning();
  if (!running) return;
  // Render states are reset to defaults before the running transition draws.
  if (Graphics* g = Graphics::Instance()) g->SetDefaultRenderStates();
  running->Render();
}

bool TransitionManager::IsRunning() const {
  return out_ || in_;
}

void TransitionManager::BindWidget(ui::UIWidget* widget, const std::string& stateName,
                                   const std::string& transitionName,
                                   const TransitionCallback& first,
                                   const TransitionCallback& second) {
  if (!widget) return;
  // A widget that is already bound logs an error and keeps its first binding.
  for (const WidgetBinding& b : bindings_) {
    if (b.widget == widget) {
      VLOG(MSG_ERROR, "There's already a transition state registered for " << widget->GetName());
      return;
    }
  }
  bindings_.push_back(WidgetBinding{stateName, transitionName, widget, first, second});
  // The destroy listener is registered with this manager as its user data, which OnWidgetDestroyed
  // casts back.
  ui::UIManager::Instance().widgetDestroyed.Register(this, &TransitionManager::OnWidgetDestroyed,
                                                     this);
  widget->SetEventDelegate(ui::kEventLmbRelease,
                           ui::EventDelegate::Make<&TransitionManager::OnBoundWidgetClicked>(this));
}

void TransitionManager::OnBoundWidgetClicked(int32_t eventId, ui::UIWidget* widget) {
  (void)eventId;
  const WidgetBinding* found = nullptr;
  for (const WidgetBinding& b : bindings_) {
    if (b.widget == widget) {
      found = &b;
      break;
    }
  }
  if (!found) return;
  // A callback may bind more widgets; work on a copy.
  const WidgetBinding binding = *found;
  // The first callback is called with no transition (null).
  if (binding.first.IsBound()) binding.first(nullptr);
  GameFlowManager& flow = GameFlowManager::Instance();
  // With no current or pending state there is nothing to leave, so the flow jumps straight to the
  // state. Otherwise a random transition pair runs, with the second callback on the out
  // transition.
  if (!flow.GetCurrentState() && !flow.GetPendingState()) {
    flow.Jump(binding.stateName);
  } else {
    Start(std::string(), binding.stateName, std::string(), binding.second);
  }
}

void TransitionManager::Reset() {
  // Returns to the constructor's state: custom kinds are dropped, only the built-in kinds come
  // back and the colour goes to black. The random source is left as it was set.
  out_.reset();
  in_.reset();
  retired_.clear();
  target_.clear();
  bindings_.clear();
  randomKinds_.clear();
  allKinds_.clear();
  kinds_.Clear();
  color_ = TransitionColor{0, 0, 0};
  RegisterBuiltInKinds();
}

}  // namespace gameflow
