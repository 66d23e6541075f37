#include "hom/room/hom_flee_mouse.h"

#include "hom/core/hom_sys_opt.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Short enough that the object picks its next target in the coming frame.
constexpr float kFleeRestLeft = 0.01f;

}  // namespace

bool HOMFleeMouse::OnRest(float /*dt*/, float& restCountdown) {
  if (restCountdown <= 0.0f || !object_) return false;
  const Vec2 low = object_->Position * 0.9f;
  const Vec2 high = (object_->Position + object_->Size) * 1.1f;
  const Vec2 mouse = input::MouseDevice::Instance().position;
  if (mouse.x >= low.x && mouse.x <= high.x && mouse.y >= low.y && mouse.y <= high.y) {
    restCountdown = kFleeRestLeft;
  }
  return false;
}

std::unique_ptr<HOMBehaviour> HOMFleeMouse::Create(HOMAnimObject* object) {
  return std::make_unique<HOMFleeMouse>(object);
}

void HOMFleeMouse::Register() {
  HOMBehaviourRegistry::Instance().Register(kName, &HOMFleeMouse::Create, false);
}

}  // namespace hom
