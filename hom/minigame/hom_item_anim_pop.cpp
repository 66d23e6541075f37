/*
 * Scales and spins items in and out of play: each pop record runs a counter, and Update turns its
 * progress into the item's scale and rotation, recording each change in the item state store. A
 * grow may end with one swell on a counter of its own; a shrink ends with the item hidden.
 * Starting a pop for an item first drops any it already has.
 */
#include "hom/minigame/hom_item_anim_pop.h"

#include <algorithm>

#include "core/param_set.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

// Into 0..360.
float WrapPopDegrees(float angle) {
  while (angle < 0.0f) angle += 360.0f;
  while (angle >= 360.0f) angle -= 360.0f;
  // For example -30 becomes 330 and 725 becomes 5.
  return angle;
}

void SetPopScaleAndRotation(HOMItem& item, float scale, float rotation) {
  item.SetScale(scale);
  item.SetRotationField(WrapPopDegrees(rotation));
  HOMItemStateStore::Current().Record(item);
}

}  // namespace

HOMItemAnimPop::~HOMItemAnimPop() = default;

void HOMItemAnimPop::Start() {
  num::ParamSet params(param);
  time = params.GetFloat("time", time);
  pop = params.GetFloat("pop", pop);
  spin = params.GetInt("spin", spin);
  // Missing keys keep the current values; nostart set means shows during the starting phase are
  // not animated.
  playOnStart = !params.GetFlag("nostart", false);
}

void HOMItemAnimPop::Stop() {
  for (const auto& p : pops) {
    HOMItem& item = *p->item;
    item.SetRotationField(p->startRotation);
    if (p->growing) item.SetScale(1.0f);
    HOMItemStateStore::Current().Record(item);
    if (!p->growing && !item.IsRemoved()) {
      item.SetRemoved(true);
      item.OnVisibilityChanged();
    }
  }
  pops.clear();
}

bool HOMItemAnimPop::IsItemBusy(HOMItem* item, int32_t) {
  return item && std::any_of(pops.begin(), pops.end(),
                             [item](const auto& p) { return p->item == item; });
}

void HOMItemAnimPop::Begin(HOMItem* item, bool growing) {
  // A new pop replaces the item's old one and starts from the rotation it left.
  ReleaseItem(item, 0);
  auto record = std::make_unique<HOMItemPop>();
  record->item = item;
  record->startRotation = item->GetRotation();
  record->timer = math::Counter(time, time);
  record->growing = growing;
  pops.push_back(std::move(record));
}

bool HOMItemAnimPop::PopIn(HOMItem* item) {
  // Refused while the minigame is starting with nostart set; a null item is accepted with nothing
  // to animate.
  if (starting && !playOnStart) return false;
  if (item) Begin(item, true);
  return true;
}

bool HOMItemAnimPop::PopOut(HOMItem* item) {
  // In this file only a pop-out ends the starting phase.
  starting = false;
  if (item) Begin(item, false);
  return true;
}

bool HOMItemAnimPop::ShowItem(HOMItem* item, int32_t, int32_t) {
  return PopIn(item);
}

bool HOMItemAnimPop::RestoreItem(HOMItem* item, int32_t) {
  return PopIn(item);
}

bool HOMItemAnimPop::HideItem(HOMItem* item, int32_t, int32_t) {
  return PopOut(item);
}

bool HOMItemAnimPop::TakeItem(HOMItem* item, int32_t) {
  return PopOut(item);
}

void HOMItemAnimPop::Update(float seconds) {
  if (!active) return;
  for (size_t i = pops.size(); i-- > 0;) {
    HOMItemPop& p = *pops[i];
    HOMItem& item = *p.item;
    p.timer.Advance(seconds);
    if (p.timer.remaining >= 0.0f) {
      const float t = p.timer.GetProgress();
      // With spin 2 and t = 0.25 the turn is 180 degrees: a grow turns forward, a shrink backward,
      // the swell not at all.
      const float turn = t * 360.0f * static_cast<float>(spin);
      if (!p.growing) {
        SetPopScaleAndRotation(item, 1.0f - t, p.startRotation - turn);
      } else if (!p.bouncing) {
        SetPopScaleAndRotation(item, t, p.startRotation + turn);
      } else {
        // half rises to 0.5 at mid-swell and falls back, so the scale peaks at 1.25.
        const float half = t < 0.5f ? t : 1.0f - t;
        SetPopScaleAndRotation(item, 1.0f + half / 2.0f, p.startRotation);
      }
      continue;
    }
    item.SetRotationField(p.startRotation);
    if (p.growing) {
      item.SetScale(1.0f);
      HOMItemStateStore::Current().Record(item);
      // A finished grow becomes a swell once, when pop is above zero; bouncing keeps it from
      // repeating.
      if (!p.bouncing && pop > 0.0f) {
        p.bouncing = true;
        p.timer = math::Counter(pop, pop);
        continue;
      }
    } else {
      HOMItemStateStore::Current().Record(item);
      if (!item.IsRemoved()) {
        item.SetRemoved(true);
        item.OnVisibilityChanged();
      }
    }
    pops.erase(pops.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void HOMItemAnimPop::ReleaseItem(HOMItem* item, int32_t) {
  if (!item) return;
  pops.erase(std::remove_if(pops.begin(), pops.end(),
                            [item](const auto& p) { return p->item == item; }),
             pops.end());
}

HOMMinigameItemAnim* CreatePopAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimPop(minigame);
}

}  // namespace hom
