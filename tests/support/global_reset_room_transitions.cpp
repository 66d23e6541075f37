// The globals of room transitions, overlay animations, background effects and the reward popup.
#include "hom/room/hom_background_fx.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_room_transition.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterRoomTransitionGlobals() {
  RegisterGlobal(
      "room transition state hooks", [] { return hom::GetRoomTransitionStateHooks(); },
      [](const hom::RoomTransitionStateHooks& hooks) { hom::SetRoomTransitionStateHooks(hooks); });
  RegisterReset("room transition kinds", [] { hom::HOMRoomTransitionFactory::Instance().Reset(); });
  RegisterReset("overlay animation kinds", [] { hom::HOMOverlayAnimKinds::Instance().Reset(); });
  RegisterReset("background effect kinds", [] { hom::HOMBackgroundFxKinds::Instance().Reset(); });
  RegisterReset("live background blurs", [] { hom::HOMBackgroundBlur::ClearLiveBlurs(); });
  RegisterReset("reward popup", [] { hom::RewardPopup::ResetInstance(); });
}

}  // namespace testing_support
