/*
 * Adds a needle to the two-pan scale swap. Entries without CustomData name the needle item. Every
 * weight change sets a target angle from the pans' weight ratio, and the needle turns toward it at
 * TurnSpeed on each Update.
 */
#include "core/log.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/data/hom_data_lists.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

void HOMMinigameScaleIndicatorSwap::LoadParams() {
  const float speed = GetParam("TurnSpeed", 45.0f);
  // A non-positive TurnSpeed keeps the current speed.
  if (speed > 0.0f) TurnSpeed = speed;
  ScaleAngle = GetParam("ScaleAngle", 90.0f);
  AngleOffset = GetParam("AngleOffset", 0.0f);
  Follower.speed = TurnSpeed;
}

void HOMMinigameScaleIndicatorSwap::BuildPieces() {
  HOMMinigameScaleSwap::BuildPieces();
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    // Entries with CustomData are pieces; the first entry without it becomes the needle, and any
    // later one is ignored.
    if (!entry || !entry->CustomData.empty()) continue;
    if (!Indicator) {
      Indicator = room ? room->FindItem(entry->Item) : nullptr;
    } else {
      VLOG(MSG_BADDATA, "Warning: List item " << entry->Item
                                              << " ignored: scaleindswap already has its "
                                                 "indicator.");
    }
  }
}

void HOMMinigameScaleIndicatorSwap::UpdatePanWeights() {
  HOMMinigameScaleSwap::UpdatePanWeights();
  if (Pans.size() != 2) {
    VLOG(MSG_BADDATA, "There should be exactly two groups for scaleswap.");
    return;
  }
  const float w0 = static_cast<float>(Pans[0].weight);
  const float w1 = static_cast<float>(Pans[1].weight);
  // If either pan weighs nothing, the target is left unchanged.
  if (w0 <= 0.0f || w1 <= 0.0f) return;
  // f lies between -1 and 1. With ScaleAngle 90, weights 2 and 4 give f = 1 - 0.5 = 0.5, an angle
  // of 45; weights 4 and 2 give -0.5, an angle of -45; equal weights give 0.
  const float f = w1 > w0 ? 1.0f - w0 / w1 : w1 / w0 - 1.0f;
  const float angle = f * ScaleAngle;
  Follower.target = angle;
  // During a shuffle the needle jumps to the angle instead of turning.
  if (Instant) {
    if (Indicator) Indicator->SetRotation(angle + AngleOffset);
    Follower.SetAngle(angle);
  }
}

void HOMMinigameScaleIndicatorSwap::Update(float dt) {
  HOMMinigameScaleSwap::Update(dt);
  Follower.Update(dt);
  if (Indicator) {
    Indicator->SetRotation(AngleOffset + Follower.current);
    // Records the needle's state every frame after it turns.
    HOMItemStateStore::Current().Record(*Indicator);
  }
}

}  // namespace hom
