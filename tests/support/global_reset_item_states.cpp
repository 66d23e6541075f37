// The globals of item states and their animations, and the cutscene, video, text, puzzle and zoom
// items.
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterItemStateGlobals() {
  RegisterGlobal(
      "dragged item", [] { return hom::HOMItemState::GetDraggedItem(); },
      [](hom::HOMItem* item) { hom::HOMItemState::SetDraggedItem(item); });
  RegisterGlobal(
      "item-state drop handler", [] { return hom::GetStateDropHandler(); },
      [](hom::StateDropHandler handler) { hom::SetStateDropHandler(handler); });
  RegisterGlobal(
      "cutscene actor types",
      [] {
        // The item kinds register the room-item actor when their factory is built.
        hom::HOMItemTypeFactory::Instance();
        return hom::HOMCutsceneActorTypes::Instance().List();
      },
      [](const auto& list) {
        hom::HOMCutsceneActorTypes& types = hom::HOMCutsceneActorTypes::Instance();
        types.Clear();
        for (const auto& [name, creator] : list) types.Register(name, creator, true);
      });
}

}  // namespace testing_support
