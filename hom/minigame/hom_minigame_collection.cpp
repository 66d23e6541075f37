/*
 * Plays a collection minigame. Items from the item list are dealt onto layout waypoints as slots,
 * and the player picks one slot and then another, or one alone, which IsMatch checks. Matched
 * items are destroyed, kept in detachedItems, or moved to a free found waypoint, optionally flown
 * there by a HOMCollectionMatchAnim that first brings the pair together. Update runs the match
 * animations, performs a pending redeal once nothing is busy, and keeps the hover glow. The match
 * count against matchesNeeded decides the last round and the win. Slots, match animations and
 * detached items are owned here and freed in End and the destructor.
 */
#include "hom/minigame/hom_minigame_collection.h"

#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_selection.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_asset_list.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// A raised input counter makes OnClick ignore clicks. The cursor counter is pushed in Begin for
// families that hold the cursor busy, and popped in End or the destructor.
constexpr int32_t kCollectionInputBusyCounter = 6;
constexpr int32_t kCollectionCursorBusyCounter = 7;

// A missing parameter reads as -1, so only a positive value turns a flag on; 0 is off.
bool CollectionFlag(const HOMMinigameBase& game, const char* name) {
  return game.GetParam(name, -1.0f) > 0.0f;
}

// Compares case-insensitively by lowercasing both strings.
bool SameTextNoCase(const std::string& a, const std::string& b) {
  return util::ToLower(a) == util::ToLower(b);
}

}  // namespace

// ---- match animation ----

HOMCollectionMatchAnim::HOMCollectionMatchAnim(HOMMinigameCollection* owner, HOMItem* moved,
                                               HOMWaypoint* found, HOMWaypoint* first,
                                               HOMWaypoint* second)
    : minigame(owner), item(moved), target(found), firstWaypoint(first), secondWaypoint(second) {}

HOMCollectionMatchAnim::~HOMCollectionMatchAnim() {
  // ownsItem is set when no found waypoint will take the item, so the animation is the item's last
  // holder.
  if (ownsItem) delete item;
}

// Without a waypoint, the item's current position is used. Without an item, a zero size is used
// for alignment.
Vec2 HOMCollectionMatchAnim::AlignedOn(const HOMWaypoint* waypoint) const {
  if (!waypoint) return item ? item->GetPosition(true) : Vec2(0.0f, 0.0f);
  return waypoint->GetAlignedPosition(item ? item->GetSize() : Vec2(0.0f, 0.0f));
}

// The effect name is the minigame name plus the suffix, e.g. Name + "_onfollow". The result is
// null when effects are off.
HOMEffect* HOMCollectionMatchAnim::MakeEffect(const std::string& suffix, const Vec2& position) {
  if (!effects || !minigame || !minigame->data || !item) return nullptr;
  return HOMEffectFactory::Instance().Create(minigame->data->Name + suffix, position,
                                             item->GetSize(), true, 1, nullptr);
}

// With a second waypoint, two meet segments run from each waypoint to their midpoint, ending at
// the mean angle (for example, 0 and 90 meet at 45). With no second waypoint, the meet and pause
// timers are set negative so the animation goes straight to flying. A target adds a fly segment
// from the meeting point (or the first waypoint) to the target. Marking the item removed keeps the
// room from drawing it while the animation draws it.
void HOMCollectionMatchAnim::Start() {
  if (!item) return;
  Vec2 flyStart = AlignedOn(firstWaypoint);
  const float firstAngle = firstWaypoint ? firstWaypoint->Rot : 0.0f;
  float flyAngle = firstAngle;
  if (secondWaypoint) {
    const Vec2 a = flyStart;
    const Vec2 b = AlignedOn(secondWaypoint);
    const Vec2 middle = (a + b) * 0.5f;
    const float mean = (firstAngle + secondWaypoint->Rot) * 0.5f;
    Segment one;
    one.start = a;
    one.end = middle;
    one.startAngle = firstAngle;
    one.endAngle = mean;
    one.phase = kMeet;
    if (!target) MakeEffect("_onbegin", a);
    one.effect = MakeEffect("_onfollow", a);
    Segment two;
    two.start = b;
    two.end = middle;
    two.startAngle = secondWaypoint->Rot;
    two.endAngle = mean;
    two.phase = kMeet;
    MakeEffect("_onbegin", b);
    two.effect = MakeEffect("_onfollow", b);
    segments.push_back(one);
    segments.push_back(two);
    flyStart = middle;
    flyAngle = mean;
  } else {
    meetTimer.remaining = -1.0f;
    pauseTimer.remaining = -1.0f;
  }
  if (target) {
    Segment fly;
    fly.start = flyStart;
    fly.end = AlignedOn(target);
    fly.startAngle = flyAngle;
    fly.endAngle = target->Rot;
    fly.phase = kFly;
    MakeEffect("_onbegin", flyStart);
    fly.effect = MakeEffect("_onfollow", flyStart);
    segments.push_back(fly);
  }
  item->SetRemoved(true);
}

void HOMCollectionMatchAnim::Update(float dt) {
  // The phases run in order: meet, pause, then fly. A negative remaining time means a phase is
  // over. "_onmatch" fires once, at the end of the last meet segment, on the update that ends the
  // meet.
  if (meetTimer.remaining >= 0.0f) {
    meetTimer.Advance(dt);
    if (meetTimer.remaining < 0.0f && effects && !segments.empty()) {
      MakeEffect("_onmatch", segments.back().end);
    }
    return;
  }
  if (pauseTimer.remaining >= 0.0f) {
    pauseTimer.Advance(dt);
    return;
  }
  if (target) {
    flyTimer.Advance(dt);
  } else {
    // Without a target there is nothing to fly, so the fly phase is marked over at once.
    flyTimer.remaining = -1.0f;
  }
}

bool HOMCollectionMatchAnim::IsDone() const {
  return meetTimer.remaining < 0.0f && pauseTimer.remaining < 0.0f && flyTimer.remaining < 0.0f;
}

void HOMCollectionMatchAnim::Draw(const Vec2& position, float scale) {
  if (!item) return;
  const bool meeting = meetTimer.remaining >= 0.0f;
  if (!meeting && pauseTimer.remaining >= 0.0f) {
    // Between the phases the pair rests where it met.
  }
  const math::Counter& timer = meeting ? meetTimer : flyTimer;
  // Progress is 1 - remaining/duration. For example, duration 0.5 with 0.2 remaining gives t =
  // 0.6; a zero duration draws the end state.
  float t = timer.duration > 0.0f ? 1.0f - timer.remaining / timer.duration : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  // During the pause, the fly segments are drawn at their start, where the pair met.
  if (!meeting && pauseTimer.remaining >= 0.0f) t = 0.0f;
  const Phase phase = meeting ? kMeet : kFly;
  const Vec2 keptPosition = item->GetPosition(true);
  const float keptAngle = item->GetRotation();
  for (Segment& segment : segments) {
    if (segment.phase != phase) continue;
    const Vec2 at = segment.start + (segment.end - segment.start) * t;
    // spins adds whole turns over the phase; for example, 2 spins at t = 0.5 add 360 degrees.
    const float angle = segment.startAngle + (segment.endAngle - segment.startAngle) * t +
                        static_cast<float>(spins) * t * 360.0f;
    // The item's position and rotation fields are borrowed for each drawn segment and restored
    // below, so the item's real state is unchanged. During the meet, the item is drawn once per
    // segment.
    item->SetPositionField(at);
    item->SetRotationField(angle);
    item->PrepareDraw(position, scale);
    item->Draw(at, position, scale);
    if (segment.effect && HOMEffectFactory::Instance().IsRunning(segment.effect)) {
      segment.effect->Position = at;
    }
  }
  item->SetPositionField(keptPosition);
  item->SetRotationField(keptAngle);
}

// Running segment effects are stopped and the pointers are dropped. The item becomes visible
// again, and with a target it is set on it; a layer change resorts the room's items.
void HOMCollectionMatchAnim::Finish() {
  HOMEffectFactory& factory = HOMEffectFactory::Instance();
  for (Segment& segment : segments) {
    if (segment.effect && factory.IsRunning(segment.effect)) segment.effect->Stop();
    segment.effect = nullptr;
  }
  if (!item) return;
  item->SetRemoved(false);
  if (!target) return;
  item->SetPosition(AlignedOn(target), true);
  item->SetRotation(target->Rot);
  if (item->GetLayer() != target->Layer) {
    item->SetLayer(target->Layer);
    if (minigame && minigame->room) minigame->room->SortItems(false);
  }
  MakeEffect("_onend", item->GetPosition(true));
}

// ---- collection ----

HOMMinigameCollection::HOMMinigameCollection(HOMRoom* room) : HOMMinigameBase(room) {
  familyCode = kFamilyCollection;
}

HOMMinigameCollection::~HOMMinigameCollection() {
  for (HOMCollectionMatchAnim* anim : matchAnims) delete anim;
  matchAnims.clear();
  ClearSlots();
  FreeDetachedItems();
  // The busy counter may still be raised when End never ran.
  if (cursorBusyRaised_) HOMCursorManager::Instance().PopBusy(kCollectionCursorBusyCounter);
}

// A missing RoundScaling reads as -1 and is clamped to 0. MaxScaling is raised to at least the
// record's ItemC.
void HOMMinigameCollection::LoadParams() {
  roundScaling = static_cast<int32_t>(GetParam("RoundScaling", -1.0f));
  maxScaling = static_cast<int32_t>(GetParam("MaxScaling", -1.0f));
  useFoundIcon = CollectionFlag(*this, "UseFoundIcon");
  enableAnimation = CollectionFlag(*this, "EnableAnimation");
  shuffleIncorrect = CollectionFlag(*this, "ShuffleIncorrect");
  disableToggle = CollectionFlag(*this, "DisableToggle");
  enableFX = CollectionFlag(*this, "EnableFX");
  limitedSlots = CollectionFlag(*this, "LimitedSlots");
  if (roundScaling < 0) roundScaling = 0;
  if (data && maxScaling < data->ItemC) maxScaling = data->ItemC;
}

// Slot waypoints are type 0 and found waypoints type 1. CustomData such as "[3,4]" adds one-based
// slot types, so it yields a = 2 and b = 3. The pair is used only when a >= 1 and b >= 2 after the
// shift; otherwise it is ignored.
void HOMMinigameCollection::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!record) return;
  FindItemList(record);
  if (!record->Layout.empty()) LoadLayout(record->Layout);
  if (layout) {
    layout->GetWaypoints(slotWaypoints, 0);
    layout->GetWaypoints(foundWaypoints, 1);
    if (!record->CustomData.empty()) {
      const size_t open = record->CustomData.find('[');
      const size_t close = record->CustomData.rfind(']');
      if (open != std::string::npos && close != std::string::npos && close > open) {
        const std::vector<std::string> tokens =
            util::Tokenize(record->CustomData.substr(open + 1, close - open - 1), ",;|");
        if (tokens.size() == 2) {
          const int32_t a = static_cast<int32_t>(std::strtol(tokens[0].c_str(), nullptr, 10)) - 1;
          const int32_t b = static_cast<int32_t>(std::strtol(tokens[1].c_str(), nullptr, 10)) - 1;
          if (a >= 1 && b >= 2) {
            layout->GetWaypoints(slotWaypoints, a);
            if (b != a) layout->GetWaypoints(slotWaypoints, b);
            slotTypeA = a;
            slotTypeB = b;
          }
        }
      }
    }
  }
  if (!record->ItemAnim.empty()) {
    SetItemAnim(record->ItemAnim);
    if (itemAnim) itemAnim->SetMatchEffect(enableFX);
  }
  StartEndDelay(!NeedsEndDelay());
  // A save is restored only when there is an item list. A successful restore clears freshStart, so
  // Begin keeps the restored round instead of dealing one.
  if (itemList && RestoreSave(record)) freshStart = false;
  // While the developer lists assets, the layout is checked against the row.
  if (AssetCheckSwitch()) ValidateData();
}

void HOMMinigameCollection::Begin() {
  // Creating the end delay again is harmless because StartEndDelay is also called at load. The
  // cursor flag ensures a single push per Begin/End pair.
  StartEndDelay(!NeedsEndDelay());
  redealPending = false;
  if (freshStart) SetupRound(false);
  if (HoldsCursorBusy() && !cursorBusyRaised_) {
    HOMCursorManager::Instance().PushBusy(kCollectionCursorBusyCounter);
    cursorBusyRaised_ = true;
  }
  HOMMinigameBase::Begin();
}

void HOMMinigameCollection::ClearSlots() {
  for (CollectionSlot* slot : slots) delete slot;
  slots.clear();
  // These point into the slots just deleted, so they must not outlive them.
  firstPick = nullptr;
  hovered = nullptr;
  lastUnpicked = nullptr;
}

void HOMMinigameCollection::FreeDetachedItems() {
  std::vector<HOMItem*> taken;
  // Swapping first leaves detachedItems empty before any item is deleted.
  taken.swap(detachedItems);
  for (HOMItem* item : taken) delete item;
}

void HOMMinigameCollection::End() {
  if (cursorBusyRaised_) {
    HOMCursorManager::Instance().PopBusy(kCollectionCursorBusyCounter);
    cursorBusyRaised_ = false;
  }
  ClearSlots();
  redealPending = false;
  for (HOMCollectionMatchAnim* anim : matchAnims) delete anim;
  matchAnims.clear();
  // Layout items are reset after the slots and animations are gone, and before the base End closes
  // the panel.
  ResetLayoutItems();
  FreeDetachedItems();
  HOMMinigameBase::End();
}

// The item animation lets go of each layered item before the layout clears them.
void HOMMinigameCollection::ResetLayoutItems() {
  if (!layout) return;
  if (itemAnim) {
    for (const HOMLayout::LayeredItem& placed : layout->layered) {
      if (placed.item) itemAnim->ReleaseItem(placed.item, 0);
    }
  }
  layout->ClearLayeredItems();
}

void HOMMinigameCollection::SetSlotGlow(CollectionSlot* slot, bool on, bool keepUpdating) {
  if (slot && slot->item) slot->item->SetGlow(on, keepUpdating, false, std::string());
}

CollectionSlot* HOMMinigameCollection::FindSlot(const HOMItem* item, bool unmatchedOnly) const {
  if (!item) return nullptr;
  for (CollectionSlot* slot : slots) {
    // With unmatchedOnly, a matched slot whose item is still held is never returned.
    if (unmatchedOnly && slot->matched) continue;
    if (slot->item == item) return slot;
  }
  return nullptr;
}

void HOMMinigameCollection::Update(float dt) {
  // Iterating backwards lets finished animations be erased without skipping the next one.
  for (size_t i = matchAnims.size(); i-- > 0;) {
    HOMCollectionMatchAnim* anim = matchAnims[i];
    anim->Update(dt);
    if (anim->IsDone()) {
      anim->Finish();
      matchAnims.erase(matchAnims.begin() + static_cast<std::ptrdiff_t>(i));
      delete anim;
    }
  }
  if (IsEndDelayRunning()) {
    HOMMinigameBase::Update(dt);
    return;
  }
  // A redeal waits until no unmatched slot's item still runs actions. Then it clears glows and
  // picks, deals with SetupRound(true) and rebuilds the list.
  if (redealPending && !IsBusy()) {
    for (CollectionSlot* slot : slots) {
      if (!slot->matched && slot->item && ItemHasRunningActions(slot->item)) {
        HOMMinigameBase::Update(dt);
        return;
      }
    }
    SetSlotGlow(firstPick, false, false);
    SetSlotGlow(hovered, false, false);
    firstPick = nullptr;
    hovered = nullptr;
    lastUnpicked = nullptr;
    redealPending = false;
    SetupRound(true);
    SetupItems();
    HOMMinigameBase::Update(dt);
    return;
  }
  const Vec2 mouse = input::MouseDevice::Instance().position;
  CollectionSlot* now = nullptr;
  // The hovered slot is the first unmatched, idle slot under the mouse. The current pick is
  // excluded because it already glows.
  for (CollectionSlot* slot : slots) {
    if (!slot->item || slot->matched || IsItemBusy(slot->item, 0)) continue;
    if (slot->item->HitTest(mouse)) {
      now = slot;
      break;
    }
  }
  if (now == firstPick) now = nullptr;
  if (now != hovered) {
    SetSlotGlow(hovered, false, false);
    hovered = now;
    // A slot just unpicked does not glow again until the mouse has left it, which is why
    // lastUnpicked is cleared once hover moves off.
    if (hovered && hovered != lastUnpicked) SetSlotGlow(hovered, true, false);
  }
  if (lastUnpicked != hovered) lastUnpicked = nullptr;
  HOMMinigameBase::Update(dt);
}

int32_t HOMMinigameCollection::OnClick(const HOMMinigameClick& click) {
  if (solved || invalid) return kClickNotTaken;
  // Clicks are ignored while the input busy counter is raised, and a click during the end delay
  // only skips the delay.
  if (HOMCursorManager::Instance().GetBusy(kCollectionInputBusyCounter) > 0) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  HOMItem* item = click.item;
  if (IsItemBusy(item, 0)) return kClickSwallowed;
  // Clicking the picked slot again unpicks it, unless toggling is disabled or picking is not
  // allowed.
  if (firstPick && item && firstPick->item == item) {
    if (disableToggle || !CanPick()) return kClickNotTaken;
    SetSlotGlow(firstPick, false, false);
    lastUnpicked = firstPick;
    SetSlotGlow(hovered, false, false);
    firstPick = nullptr;
    hovered = nullptr;
    SetupItems();
    return kClickTaken;
  }
  CollectionSlot* slot = FindSlot(item, true);
  if (!slot) return kClickNotTaken;
  SetSlotGlow(firstPick, false, false);
  SetSlotGlow(hovered, false, false);
  // With a pick held, the second slot is checked as its partner. A match counts, removes both and,
  // when the family redeals after each match, schedules a redeal unless the game is won. The local
  // won shadows the member here.
  if (firstPick) {
    if (IsMatch(firstPick, slot)) {
      OnItemCorrect(item, true);
      ++matches;
      RemoveMatchedItems(firstPick, slot);
      if (RedealsAfterMatch()) {
        const bool won = matches >= matchesNeeded && IsComplete();
        redealPending = !won;
        OnRoundEnd(won, true);
      }
      firstPick = nullptr;
      hovered = nullptr;
      SetupItems();
      return kClickTaken;
    }
    // With ShuffleIncorrect, a wrong pair causes a redeal instead of a new pick.
    if (shuffleIncorrect) {
      OnItemWrong(item);
      redealPending = true;
      OnRoundEnd(false, false);
      firstPick = nullptr;
      hovered = nullptr;
      SetupItems();
      return kClickTaken;
    }
    // Otherwise the pick moves, and a hovered slot takes precedence over the clicked one.
    firstPick = hovered ? hovered : slot;
    SetSlotGlow(firstPick, true, true);
    hovered = nullptr;
    SetupItems();
    return kClickTaken;
  }
  // A slot that matches alone counts at once without a pick.
  if (IsMatch(slot, nullptr)) {
    OnItemCorrect(item, true);
    ++matches;
    RemoveMatchedItems(slot, nullptr);
    if (RedealsAfterMatch()) redealPending = !(matches >= matchesNeeded && IsComplete());
    if (!IsLastRound()) OnRoundEnd(false, true);
    SetupItems();
    return kClickTaken;
  }
  if (CanPick() && CanSelect(slot)) {
    firstPick = slot;
    SetSlotGlow(firstPick, true, true);
    if (hovered == slot) hovered = nullptr;
    SetupItems();
    return kClickTaken;
  }
  // Any click on a slot is taken, even when it neither matches nor becomes a pick.
  if (shuffleIncorrect) {
    OnItemWrong(item);
    redealPending = true;
    OnRoundEnd(false, false);
  }
  SetupItems();
  return kClickTaken;
}

void HOMMinigameCollection::RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) {
  // Only the first item can move to a found waypoint. Items are destroyed only when the family
  // deletes matched items and the item animation, if any, wants them released.
  const bool toFound = MovesMatchedToFound();
  const bool remove = DeletesMatchedItems() && (!itemAnim || itemAnim->WantsRelease());
  HOMWaypoint* found = toFound ? GetFreeFoundWaypoint() : nullptr;
  HOMItem* moving = nullptr;
  Vec2 p(0.0f, 0.0f);
  if (layout) {
    if (first && first->item) {
      HOMItem* item = first->item;
      item->SetActive(false);
      first->matched = true;
      if (toFound) moving = item;
      if (itemAnim && !toFound) itemAnim->ReleaseItem(item, 0);
      // A first item that is neither moved nor destroyed leaves the layout but stays in
      // detachedItems, which frees it later.
      const bool destroy = !toFound && remove;
      layout->RemoveLayeredItem(first->waypoint, destroy);
      if (destroy) {
        first->item = nullptr;
      } else if (!toFound) {
        detachedItems.push_back(item);
      }
    }
    if (second && second->item) {
      HOMItem* item = second->item;
      item->SetActive(false);
      second->matched = true;
      // The second item's position is where the item animation moves the first one.
      p = item->GetPosition(true);
      if (itemAnim && itemAnim->WantsRelease()) itemAnim->ReleaseItem(item, 0);
      layout->RemoveLayeredItem(second->waypoint, remove);
      if (remove) {
        second->item = nullptr;
      } else {
        detachedItems.push_back(item);
      }
    }
  }
  if (moving) {
    bool animated = false;
    if (useFoundIcon) {
      HOMSysOpt* options = HOMSysOpt::Instance();
      // Without options, the small icon name is "icon_" + custom data + "_sm".
      const std::string icon = options ? options->GetSmallIconName(moving->GetCustomData())
                                       : "icon_" + moving->GetCustomData() + "_sm";
      if (!itemAnim || !itemAnim->SetItemImage(moving, icon, 1, 0)) moving->SetCustomData(icon);
    }
    if (enableAnimation) {
      const bool handled = itemAnim && itemAnim->MoveItem(moving, p.x, p.y,
                                                          second ? second->item : nullptr, found);
      if (!handled) {
        // The item animation gets the move first. Only when it declines does a match animation
        // take the item; that animation owns the item when no found waypoint exists.
        auto* anim = new HOMCollectionMatchAnim(this, moving, found, first->waypoint,
                                                second ? second->waypoint : nullptr);
        anim->ownsItem = found == nullptr;
        first->item = nullptr;
        anim->effects = enableFX;
        anim->Start();
        matchAnims.push_back(anim);
        animated = true;
      }
    }
    if (found && layout) {
      // The last argument is true only when neither an animation nor the item animation places the
      // item.
      layout->AttachLayeredItem(moving, found, !animated && !itemAnim);
    } else if (!animated) {
      // Neither a found place nor an animation takes it: the minigame frees it.
      detachedItems.push_back(moving);
    }
  }
  if (hovered && (hovered == first || hovered == second)) hovered = nullptr;
}

// Group, external and out-of-round entries are skipped. OnListEntry sees each kept entry, static
// or dynamic.
void HOMMinigameCollection::SortListEntries(std::vector<const ItemListEntry*>* dynamicOut,
                                            std::vector<const ItemListEntry*>* staticOut) {
  if (!itemList) return;
  for (const auto& owned : itemList->Entries) {
    const ItemListEntry* entry = owned.get();
    if (!entry || entry->IsGroup || entry->IsExternal) continue;
    if (!IsRoundInRange(entry->RoundMin, entry->RoundMax)) continue;
    if (entry->IsStatic) {
      if (staticOut) staticOut->push_back(entry);
    } else if (dynamicOut) {
      dynamicOut->push_back(entry);
    }
    OnListEntry(entry);
  }
}

// With a negative type, any remaining waypoint is drawn at random; otherwise only waypoints of
// that type are. Each used waypoint is erased from the caller's vector so it is not reused. A
// failed AddLayeredItem uses up one count without using a waypoint. The result is true only when
// all count items were placed.
bool HOMMinigameCollection::PlaceItems(const std::string& itemName, const std::string& newName,
                                       int32_t value, int32_t count,
                                       std::vector<HOMWaypoint*>& waypoints, int32_t type) {
  if (!layout) return false;
  int32_t placed = 0;
  for (int32_t i = 0; i < count; ++i) {
    size_t at = 0;
    if (type < 0) {
      // No waypoint left: stop rather than pick from nothing.
      if (waypoints.empty()) break;
      at = static_cast<size_t>(std::rand()) % waypoints.size();
    } else {
      std::vector<size_t> ofType;
      for (size_t k = 0; k < waypoints.size(); ++k) {
        if (waypoints[k] && waypoints[k]->Type == type) ofType.push_back(k);
      }
      if (ofType.empty()) break;
      at = ofType[static_cast<size_t>(std::rand()) % ofType.size()];
    }
    HOMWaypoint* waypoint = waypoints[at];
    auto* slot = new CollectionSlot{value, nullptr, waypoint, false};
    HOMItem* item = layout->AddLayeredItem(itemName, itemName, waypoint);
    if (!item) {
      delete slot;
      continue;
    }
    // A single item takes newName when given. Several items get letters unless a distinct newName
    // is given: "key" with a count of 3 gives keya, keyb and keyc.
    if (count < 2) {
      if (!newName.empty()) item->SetName(newName);
    } else if (newName.empty() || SameTextNoCase(newName, itemName)) {
      item->SetName(itemName + static_cast<char>('a' + i));
    } else {
      item->SetName(newName);
    }
    slot->item = item;
    ++placed;
    item->SetActive(true);
    slots.push_back(slot);
    waypoints.erase(waypoints.begin() + static_cast<std::ptrdiff_t>(at));
    OnSlotPlaced(slot);
    if (itemAnim) itemAnim->ShowItem(item, 0, 0);
  }
  return placed == count;
}

// Returns the first found waypoint not holding a layered item, or null when all are full.
HOMWaypoint* HOMMinigameCollection::GetFreeFoundWaypoint() {
  if (!layout) return nullptr;
  for (HOMWaypoint* waypoint : foundWaypoints) {
    if (!layout->GetLayeredItem(waypoint)) return waypoint;
  }
  return nullptr;
}

std::vector<HOMWaypoint*> HOMMinigameCollection::GetItemWaypoints() {
  std::vector<HOMWaypoint*> list = slotWaypoints;
  // For example, 8 slot waypoints with a slot count of 5 keep the first 5. A count below 1 keeps
  // them all.
  if (limitedSlots) {
    const int32_t n = GetSlotCount();
    if (n >= 1 && static_cast<size_t>(n) < list.size()) list.resize(static_cast<size_t>(n));
  }
  return list;
}

bool HOMMinigameCollection::IsWon() {
  // While the end delay runs, the answer is whether it is done. Once enough matches are made and
  // CanSolve agrees, OnSolved runs once. The win then waits for nothing to be busy and for
  // IsComplete. A round that is not the last skips its end delay at once.
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!data) return true;
  if (!solved && matches >= matchesNeeded && CanSolve()) OnSolved();
  if (!solved || IsBusy() || !IsComplete()) return false;
  StartWinSequence(!NeedsEndDelay());
  if (!IsLastRound() && IsEndDelayRunning()) SkipEndDelay(true);
  return !IsEndDelayRunning();
}

// Rounds are counted by matches here, not by the holder's round.
bool HOMMinigameCollection::IsLastRound() { return matches >= matchesNeeded; }

void HOMMinigameCollection::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  // AutoSolve only sets the match count; the next IsWon performs the solve.
  matches = matchesNeeded;
}

bool HOMMinigameCollection::IsBusy() {
  if (!matchAnims.empty()) return true;
  return HOMMinigameBase::IsBusy();
}

void HOMMinigameCollection::OnRoundEnd(bool lastRound, bool won) {
  if (itemAnim) {
    for (CollectionSlot* slot : slots) {
      // Unmatched items are hidden through the item animation before the base handles the round
      // end.
      if (!slot->matched && slot->item) itemAnim->HideItem(slot->item, 1, 0);
    }
  }
  HOMMinigameBase::OnRoundEnd(lastRound, won);
}

void HOMMinigameCollection::DrawTop(const Vec2& offset, float scale) {
  // Match animations are drawn under everything the base's DrawTop draws.
  for (HOMCollectionMatchAnim* anim : matchAnims) anim->Draw(offset, scale);
  // The base's DrawTop draws the item animation's second pass first.
  HOMMinigameBase::DrawTop(offset, scale);
}

void HOMMinigameCollection::RequestClose() {
  // During the end delay, a close request only skips the delay. A close is refused while the
  // tutorial blocks navigation.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (!TutorialBlocksNavigation()) closeRequested = true;
}

void HOMMinigameCollection::SetupItems() {
  // Sized to the slots each time: a later round may deal more of them.
  if (!StartItemList()) return;
  for (CollectionSlot* slot : slots) {
    // Only slots whose item exists and has a record get a line. A slot whose item was destroyed on
    // a match holds null and is left out.
    if (slot->item && slot->item->GetRecord()) AddItemListLine(slot->item);
  }
  PublishItemList();
}

void HOMMinigameCollection::ValidateData() {
  if (!data || !layout) return;
  std::vector<HOMWaypoint*> found;
  // Counts the waypoints of both extra slot types, and notes in the asset list when they are fewer
  // than the record's ItemC.
  int32_t count = layout->GetWaypoints(found, slotTypeA);
  if (slotTypeB != slotTypeA) count += layout->GetWaypoints(found, slotTypeB);
  if (data->ItemC > count) {
    HOMAssetList::Instance().Add(data->Name + " waypoints count is less than ItemC");
  }
}

}  // namespace hom
