/*
 * Dispatches one item to the animation's show or hide call, passing extra 0.
 */
#include "hom/minigame/hom_item_anim_apply.h"

namespace hom {

bool ApplyItemAnimToItem(HOMItem* item, HOMMinigameItemAnim* anim, bool show, int32_t value) {
  if (!item || !anim) return false;
  return show ? anim->ShowItem(item, value, 0) : anim->HideItem(item, value, 0);
}

}  // namespace hom
