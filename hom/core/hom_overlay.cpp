/*
 * Gives overlays their default behaviour and drives their two animations: a transition played on
 * opening or closing, and a state animation drawn behind the content. Both are made by name
 * through factories that pass the request to the loaded content and give nothing without it. Close
 * marks the overlay closing. It becomes closed at once when no animation is left, and otherwise in
 * UpdateAnims once the last one ends. The popup manager reads the flag methods and the closed
 * state to order, run and remove overlays.
 */
#include "hom/core/hom_overlay.h"

#include <utility>

#include "core/log.h"
#include "hom/core/hom_content.h"

namespace hom {

HOMOverlayAnimFactory& HOMOverlayAnimFactory::Instance() {
  static HOMOverlayAnimFactory factory;
  return factory;
}

std::unique_ptr<HOMOverlayAnim> HOMOverlayAnimFactory::Create(const std::string& name,
                                                              HOMOverlay* overlay) {
  HOMContent* content = HOMContent::Get();
  return content ? content->MakeOverlayAnim(name, overlay) : nullptr;
}

HOMBackgroundFxFactory& HOMBackgroundFxFactory::Instance() {
  static HOMBackgroundFxFactory factory;
  return factory;
}

std::unique_ptr<HOMBackgroundFx> HOMBackgroundFxFactory::Create(const std::string& name,
                                                                HOMOverlay* overlay) {
  HOMContent* content = HOMContent::Get();
  return content ? content->MakeBackgroundFx(name, overlay) : nullptr;
}

HOMOverlay::HOMOverlay(const std::string& overlayName, ui::UIWidget* overlayPanel)
    : name(overlayName), panel(overlayPanel) {}

HOMOverlay::~HOMOverlay() {
  // The transition goes before the state animation.
  transitionAnim.reset();
  stateAnim.reset();
}

bool HOMOverlay::CoversBelow() {
  return false;
}

bool HOMOverlay::ShowsBelow() {
  // With the base CoversBelow, only a state animation that hides what is below makes this false;
  // an overlay that covers still shows below while its transition plays.
  if (stateAnim && !stateAnim->LetsBelowShow()) return false;
  if (!inTransition && CoversBelow()) return false;
  return true;
}

bool HOMOverlay::ReplacesAll() {
  return false;
}
bool HOMOverlay::ReplacesSameType() {
  return false;
}
bool HOMOverlay::PausesPlay() {
  return true;
}
bool HOMOverlay::LetsBelowRun() {
  return false;
}
bool HOMOverlay::PlaysInRoom(const HOMRoom*) {
  return false;
}
bool HOMOverlay::CanDelete() {
  return true;
}
bool HOMOverlay::ReservedFlag() {
  return false;
}
background::BGScene* HOMOverlay::GetInputReceiver() {
  return nullptr;
}

void HOMOverlay::StartTransitionAnim(const std::string& animName) {
  // Any running transition is dropped first. If the name makes nothing, the overlay is left with
  // no transition and not in transition.
  inTransition = false;
  transitionAnim.reset();
  std::unique_ptr<HOMOverlayAnim> made = HOMOverlayAnimFactory::Instance().Create(animName, this);
  if (!made) return;
  // Steps the state animation by zero while no transition is set, so a finished state animation is
  // dropped before the new transition takes over.
  UpdateAnims(0.0f);
  transitionAnim = std::move(made);
  HOMOverlayAnim* anim = transitionAnim.get();
  anim->Start();
  anim->Update(0.0f);
  inTransition = true;
}

void HOMOverlay::Open(const std::string& openTransition, const std::string& stateAnimation) {
  opened = true;
  closing = false;
  // An empty state animation name keeps the current one.
  if (!stateAnimation.empty()) {
    stateAnim.reset();
    stateAnim = HOMBackgroundFxFactory::Instance().Create(stateAnimation, this);
    if (stateAnim) stateAnim->Start();
  }
  if (!openTransition.empty()) StartTransitionAnim(openTransition);
}

void HOMOverlay::Close(const std::string& closeTransition) {
  // Without a transition name, a transition already playing keeps playing and delays closed.
  if (!closeTransition.empty()) StartTransitionAnim(closeTransition);
  closing = true;
  if (stateAnim) {
    stateAnim->Stop();
    if (stateAnim->IsFinished()) stateAnim.reset();
  }
  if (!transitionAnim && !stateAnim) closed = true;
}

void HOMOverlay::CloseNow() {
  Close(std::string());
}

void HOMOverlay::UpdateAnims(float dt) {
  if (transitionAnim) {
    transitionAnim->Update(dt);
    // The transition ends only below zero, so a remaining time of exactly zero still gets another
    // update.
    if (transitionAnim->GetRemaining() < 0.0f) {
      inTransition = false;
      transitionAnim.reset();
    }
  }
  if (stateAnim) {
    stateAnim->Update(dt);
    if (stateAnim->IsFinished()) stateAnim.reset();
  }
  if (closing && !transitionAnim && !stateAnim) closed = true;
}

void HOMOverlay::RenderBackground(const Vec2& scroll, float zoom) {
  if (!stateAnim) return;
  if (inTransition && !stateAnim->DrawsInTransition()) return;
  stateAnim->Render(scroll, zoom);
}

void HOMOverlay::RenderTop(const Vec2& /*scroll*/, float /*zoom*/) {}
void HOMOverlay::RenderDebug(const Vec2& /*scroll*/, float /*zoom*/) {}
bool HOMOverlay::OnKey(const input::KeyRecord& /*key*/) {
  return false;
}
// The base mouse, hint and sparkle hooks report the input as taken, which stops the manager from
// offering it to overlays below; OnKey lets keys pass on.
bool HOMOverlay::OnMouseUp(const Vec2& /*mouse*/, bool /*notLeft*/) {
  return true;
}
bool HOMOverlay::OnMouseUpOverUI(const Vec2& /*mouse*/, bool /*notLeft*/) {
  return true;
}
bool HOMOverlay::OnMouseMove(const Vec2& /*from*/, const Vec2& /*to*/) {
  return true;
}
bool HOMOverlay::OnHint(int32_t /*mode*/) {
  return true;
}
bool HOMOverlay::OnSparkle() {
  return true;
}

void HOMOverlay::FinishTransition() {
  // Only raises the flag; how soon the transition ends is up to the animation.
  if (transitionAnim) transitionAnim->finishNow = true;
}

const char* HOMOverlay::TypeName(int32_t overlayType) {
  switch (overlayType) {
    case kMinigame:
      return "Minigame";
    case kDialog:
      return "Dialog";
    case kStory:
      return "Story";
    case kTutorial:
      return "Tutorial";
    // kUnknown and any value outside the enum give Unknown.
    default:
      return "Unknown";
  }
}

void HOMOverlay::DebugDump() {
  VLOG(MSG_COMMENT, "OVERLAY TYPE : " << TypeName(type));
}

}  // namespace hom
