// The behaviour "flee_mouse": a resting animated-sprite object leaves at once when the
// mouse comes near it.
#pragma once

#include <memory>

#include "hom/room/hom_item_anim_sprite.h"

namespace hom {

class HOMFleeMouse : public HOMBehaviour {
 public:
  static constexpr const char* kName = "flee_mouse";

  using HOMBehaviour::HOMBehaviour;

  // Cuts a running rest to 0.01 s while the mouse is over the object's rectangle, grown by
  // a tenth about the screen origin. Never takes over the rest handling.
  bool OnRest(float dt, float& restCountdown) override;

  static std::unique_ptr<HOMBehaviour> Create(HOMAnimObject* object);
  // Registers the behaviour under its name, keeping a creator registered before.
  static void Register();
};

}  // namespace hom
