// The globals of room transitions, overlay animations, background effects and the reward popup.
#include "hom/room/hom_background_fx.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_scene_view.h"
#include "hom/state/hom_room_transition.h"
#include "support/global_reset.h"

namespace testing_support {

// Saves and restores the registered scene view pointer, resets the room transition, overlay
// animation and background effect kind registries, clears the live background blurs and drops the
// reward popup.
void RegisterRoomTransitionGlobals() {
  RegisterGlobal(
      "framework scene view",
      [] {
        // Register hands back the view it replaces: registering null and then that view reads the
        // current one without changing it.
        hom::HOMSceneView* current = hom::HOMSceneView::Register(nullptr);
        hom::HOMSceneView::Register(current);
        return current;
      },
      [](hom::HOMSceneView* const& saved) { hom::HOMSceneView::Register(saved); });
  RegisterReset("room transition kinds", [] { hom::HOMRoomTransitionFactory::Instance().Reset(); });
  RegisterReset("overlay animation kinds", [] { hom::HOMOverlayAnimKinds::Instance().Reset(); });
  RegisterReset("background effect kinds", [] { hom::HOMBackgroundFxKinds::Instance().Reset(); });
  RegisterReset("live background blurs", [] { hom::HOMBackgroundBlur::ClearLiveBlurs(); });
  RegisterReset("reward popup", [] { hom::RewardPopup::ResetInstance(); });
}

}  // namespace testing_support
