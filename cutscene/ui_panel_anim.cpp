/*
 * Implements the dialog stage animations. A factory maps each name to a constructor; fade in and
 * fade out share one class and differ by a flag. Each kind's Start reads the actor's slot and
 * visual size to choose points A and B. The shared Update advances the timer and moves the actor
 * between those points, and Finish snaps it to the final state. If the actor lacks a visual or a
 * scene, Start marks the animation done at once, and Exit and Slide also mark the actor gone.
 */
#include "cutscene/ui_panel_anim.h"

#include "cutscene/cutscene_object.h"
#include "cutscene/dialog_data.h"

namespace cutscene {

namespace {

template <typename T>
std::unique_ptr<UIPanelAnimation> MakePanelAnim(DialogActor* actor) {
  return std::make_unique<T>(actor);
}

std::unique_ptr<UIPanelAnimation> MakePanelFadeIn(DialogActor* actor) {
  return std::make_unique<UIPanelAnimationFade>(actor, false);
}

std::unique_ptr<UIPanelAnimation> MakePanelFadeOut(DialogActor* actor) {
  return std::make_unique<UIPanelAnimationFade>(actor, true);
}

class PanelAnimFactory : public UIPanelAnimation::FactoryType {
 public:
  PanelAnimFactory() {
    Register("enter", &MakePanelAnim<UIPanelAnimationEnter>);
    Register("exit", &MakePanelAnim<UIPanelAnimationExit>);
    Register("slide", &MakePanelAnim<UIPanelAnimationSlide>);
    Register("fadein", &MakePanelFadeIn);
    Register("fadeout", &MakePanelFadeOut);
  }
};

}  // namespace

// --- The actor -------------------------------------------------------------------------------

DialogActor::DialogActor() = default;

// The animation goes first: it points at the actor.
DialogActor::~DialogActor() {
  animation.reset();
}

Vec2 DialogActor::GetSlotPosition() const {
  return DialogDataSet::Instance().GetSlotPosition(slotIndex);
}

// --- The shared part -------------------------------------------------------------------------

UIPanelAnimation::FactoryType& UIPanelAnimation::Factory() {
  // A function-local static, so the registrations in PanelAnimFactory run on the first call and
  // the same factory is returned afterwards.
  static PanelAnimFactory factory;
  return factory;
}

UIPanelAnimation::UIPanelAnimation(DialogActor* owner) : actor(owner) {}

UIPanelAnimation::~UIPanelAnimation() = default;

bool UIPanelAnimation::Advance(float dt) {
  timer.Advance(dt);
  // The animation is done only once remaining drops below zero, so a step that lands exactly on
  // zero still updates the position.
  if (timer.remaining < 0.0f) {
    done = 1;
    return false;
  }
  return true;
}

void UIPanelAnimation::Update(float dt) {
  if (!Advance(dt)) return;
  // Linear blend of A and B: at progress 0.5, A (0, 0.3) and B (0.4, 0.3) give (0.2, 0.3).
  actor->position = start + (end - start) * timer.GetProgress();
}

bool UIPanelAnimation::HasStage() const {
  return actor->visual && actor->scene;
}

Vec2 UIPanelAnimation::SlotCorner() const {
  const Vec2& size = actor->visual->size;
  // For example, a slot at (0.25, 0.9) and a visual of size (0.2, 0.4) give a corner at (0.15,
  // 0.5).
  return actor->GetSlotPosition() - Vec2(size.x / 2.0f, size.y);
}

// --- Kinds -----------------------------------------------------------------------------------

void UIPanelAnimationEnter::Start() {
  if (!HasStage()) {
    done = 1;
    return;
  }
  end = SlotCorner();
  const float width = actor->visual->size.x;
  // A slot left of the screen middle enters from the left edge, starting one full width off screen
  // so the character is hidden at progress 0.
  if (actor->GetSlotPosition().x < 0.5f) {
    start = Vec2(-width, end.y);
  } else {
    // From the right the character faces left.
    start = Vec2(1.0f, end.y);
    actor->flipped = 1;
  }
  actor->position = start;
}

void UIPanelAnimationEnter::Finish() {
  actor->position = end;
}

void UIPanelAnimationExit::Start() {
  if (!HasStage()) {
    actor->gone = 1;
    done = 1;
    return;
  }
  const float width = actor->visual->size.x;
  start = actor->position;
  // The edge is chosen by the actor's centre x: a corner at 0.2 with width 0.2 has its centre at
  // 0.3, so the actor leaves to the left.
  end = start.x + width / 2.0f < 0.5f ? Vec2(-width, start.y) : Vec2(1.0f, start.y);
}

void UIPanelAnimationExit::Finish() {
  actor->gone = 1;
}

void UIPanelAnimationSlide::Start() {
  if (!HasStage()) {
    actor->gone = 1;
    done = 1;
    return;
  }
  start = actor->position;
  end = SlotCorner();
  // Facing is recomputed for the destination slot, so a character moving across the middle turns
  // around.
  actor->flipped = actor->GetSlotPosition().x > 0.5f ? 1 : 0;
}

UIPanelAnimationFade::UIPanelAnimationFade(DialogActor* owner, bool fadeOut)
    : UIPanelAnimation(owner), fadeOut_(fadeOut) {}

void UIPanelAnimationFade::Start() {
  if (!HasStage()) {
    done = 1;
    return;
  }
  start = SlotCorner();
  actor->position = start;
  actor->colour.w = fadeOut_ ? 1.0f : 0.0f;
}

void UIPanelAnimationFade::Update(float dt) {
  if (!Advance(dt)) return;
  const float t = timer.GetProgress();
  // Fade in raises alpha with progress and fade out lowers it; the position stays pinned to the
  // slot corner on every step.
  actor->colour.w = fadeOut_ ? 1.0f - t : t;
  actor->position = start;
}

void UIPanelAnimationFade::Finish() {
  actor->colour.w = fadeOut_ ? 0.0f : 1.0f;
  actor->position = start;
  if (fadeOut_) actor->gone = 1;
}

}  // namespace cutscene
