/*
 * Provides the base item animation's two position and image operations, the "scale" and "fade"
 * kinds and the item-animation factory. The base SwapItems and SetItemImage report a request as
 * handled even when they change nothing, so a minigame does no plain change of its own after them.
 * The factory maps case-ignoring hashed kind names to creators, and unlike the end-delay factory
 * it has no fallback kind.
 */
#include "hom/minigame/hom_item_anim.h"

#include "core/hash.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_item_anim_combo.h"
#include "hom/minigame/hom_item_anim_fly.h"
#include "hom/minigame/hom_item_anim_icon_move.h"
#include "hom/minigame/hom_item_anim_image.h"
#include "hom/minigame/hom_item_anim_move.h"
#include "hom/minigame/hom_item_anim_picswap.h"
#include "hom/minigame/hom_item_anim_pop.h"
#include "hom/minigame/hom_item_anim_recipe.h"
#include "hom/minigame/hom_item_anim_rotate.h"
#include "hom/minigame/hom_item_anim_rotscale.h"
#include "hom/minigame/hom_item_anim_simple_move.h"
#include "hom/minigame/hom_item_anim_spline_move.h"
#include "hom/minigame/hom_item_anim_teleport.h"
#include "hom/minigame/hom_item_anim_video.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

HOMMinigameItemAnim* MakeScaleAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimScale(minigame);
}

HOMMinigameItemAnim* MakeFadeAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimFade(minigame);
}

}  // namespace

// The two bool flags and the last two ints go unused here. Positions are applied only when both
// items are given, yet the result is true in every case.
bool HOMMinigameItemAnim::SwapItems(HOMItem* itemA, HOMItem* itemB, bool, bool, const Vec2* posA,
                                    const Vec2* posB, int32_t, int32_t) {
  if (itemA && itemB) {
    if (posA) itemA->SetPosition(*posA, true);
    if (posB) itemB->SetPosition(*posB, true);
  }
  return true;
}

// An empty image name leaves the custom data as it is, but the request still counts as handled.
bool HOMMinigameItemAnim::SetItemImage(HOMItem* item, const std::string& image, int32_t,
                                       int32_t) {
  if (item && !image.empty()) item->SetCustomData(image);
  return true;
}

// For example, action "GROW_ITEM" with param "0.5" gives "GROW_ITEM[0.5]", while an empty param
// gives just "GROW_ITEM".
std::string HOMItemAnimActions::ActionText(const char* action) const {
  std::string text(action);
  if (!param.empty()) text += "[" + param + "]";
  return text;
}

bool HOMItemAnimActions::Run(HOMItem* item, const char* action) {
  // A null item runs nothing but still answers true, so the minigame makes no change of its own
  // either.
  if (item) item->RunActions(ActionText(action));
  return true;
}

HOMItemAnimFactory& HOMItemAnimFactory::Instance() {
  // This is built on first use, and its constructor fills in the kinds listed below.
  static HOMItemAnimFactory factory;
  return factory;
}

void HOMItemAnimFactory::RegisterBuiltIns() {
  // The other framework kinds register themselves from their own modules.
  Add("scale", &MakeScaleAnim, false);
  Add("fade", &MakeFadeAnim, false);
  Add("recipe", &CreateRecipeAnim, false);
  Add("combo", &CreateComboAnim, false);
  Add("picswap", &CreatePicSwapAnim, false);
  Add("picswaplock", &CreatePicSwapLockAnim, false);
  Add("swapimage", &CreateSwapImageAnim, false);
  Add("fadeimage", &CreateFadeImageAnim, false);
  Add("flipimage_v", &CreateFlipImageVAnim, false);
  Add("flipimage_h", &CreateFlipImageHAnim, false);
  Add("scaleimage", &CreateScaleImageAnim, false);
  Add("popanim", &CreatePopAnim, false);
  Add("rotate", &CreateRotateAnim, false);
  Add("video", &CreateVideoAnim, false);
  Add("move", &HOMItemAnimMove::Create, false);
  // Each fly direction is a separate instance of the template creator, registered under its own
  // name.
  Add("fly_left", &HOMItemAnimFly::Create<HOMItemAnimFly::kLeft>, false);
  Add("fly_right", &HOMItemAnimFly::Create<HOMItemAnimFly::kRight>, false);
  Add("fly_top", &HOMItemAnimFly::Create<HOMItemAnimFly::kTop>, false);
  Add("fly_bottom", &HOMItemAnimFly::Create<HOMItemAnimFly::kBottom>, false);
  Add("fly_surround", &HOMItemAnimFly::Create<HOMItemAnimFly::kSurround>, false);
  Add("fly_central", &HOMItemAnimFlyCentral::Create, false);
  Add("rotscale", &HOMItemAnimRotScale::Create, false);
  Add("simple_move", &HOMItemAnimSimpleMove::Create, false);
  Add("spline_move", &HOMItemAnimSplineMove::Create, false);
  Add("teleport", &HOMItemAnimTeleport::Create, false);
  Add("icon_move", &HOMItemAnimIconMove::Create, false);
}

void HOMItemAnimFactory::Add(const std::string& kind, Creator creator, bool replace) {
  // Empty names and null creators are ignored. A name already present keeps its first creator
  // unless replace is set.
  if (kind.empty() || !creator) return;
  const uint32_t key = HashName(kind, true);
  auto it = creators_.find(key);
  if (it == creators_.end()) {
    creators_.emplace(key, creator);
  } else if (replace) {
    it->second = creator;
  }
}

HOMMinigameItemAnim* HOMItemAnimFactory::Create(const std::string& text,
                                                HOMMinigameBase* minigame) const {
  std::string kind;
  std::string param;
  SplitKindText(text, kind, param);
  // A text with nothing before "[", such as "[x]", makes no animation.
  if (kind.empty()) return nullptr;
  auto it = creators_.find(HashName(kind, true));
  // An unknown kind gives null, and the minigame then has no item animation.
  if (it == creators_.end()) return nullptr;
  HOMMinigameItemAnim* made = it->second(minigame);
  // The param is set before the caller's Start, which reads it.
  if (made) made->param = param;
  return made;
}

}  // namespace hom
