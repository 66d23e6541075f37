/*
 * Implements the slot-limited tabbed jigsaw and its item animation. DealPieces rebuilds the slots
 * from the layout's waypoints, moves each piece not kept in play into the hidden reserve, and
 * fills the slots with random reserve pieces. OnItemCorrect later frees the placed piece's slot
 * and refills it from the reserve. Records pass between pieces and reserve by moving their
 * unique_ptrs, so each record sits in one vector at a time. The animation keeps one Entry per busy
 * item, which can spin and glide at once, plus separate fading ghosts drawn over the room.
 */
#include "game/minigames/cuc_minigame_tabbedjigsaw.h"

#include <algorithm>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

HOMMinigameBase* MakeTabbedJigsaw(HOMRoom* room) { return new CucMinigameTabbedJigsaw(room); }
HOMMinigameItemAnim* MakeTabbedJigsawAnim(HOMMinigameBase* minigame) {
  return new CucItemAnimTabbedJigsaw(minigame);
}

// Does nothing when the item already has the wanted state, so OnVisibilityChanged fires only on a
// real change.
void SetItemRemoved(HOMItem* item, bool removed) {
  if (!item || item->IsRemoved() == removed) return;
  item->SetRemoved(removed);
  item->OnVisibilityChanged();
}

// count must not be zero. Each caller checks that the reserve is not empty first.
size_t RandomIndex(size_t count) {
  return static_cast<size_t>(PuzzleRand()) % count;
}

}  // namespace

// ---- the minigame ---------------------------------------------------------------------------

CucMinigameTabbedJigsaw::~CucMinigameTabbedJigsaw() = default;

// index must be in range. Ownership leaves the vector before the erase, and the returned raw
// pointer stays valid because the record now lives in pieces.
JigsawItemRecord* CucMinigameTabbedJigsaw::TakeFromReserve(size_t index) {
  std::unique_ptr<JigsawItemRecord> record = std::move(reserve[index]);
  reserve.erase(reserve.begin() + static_cast<std::ptrdiff_t>(index));
  JigsawItemRecord* raw = record.get();
  pieces.push_back(std::move(record));
  return raw;
}

// Linear search that returns the first slot whose record's item is the given item.
CucMinigameTabbedJigsaw::Slot* CucMinigameTabbedJigsaw::FindSlot(const HOMItem* item) {
  for (Slot& slot : slots) {
    if (slot.record && slot.record->item == item) return &slot;
  }
  return nullptr;
}

// Without a layout nothing is dealt, and the slots keep their earlier contents.
void CucMinigameTabbedJigsaw::DealPieces() {
  if (!layout) {
    VLOG(MSG_WARNING, "Warning! Minigame " << GetDataName()
                                           << " requires a layout to function properly!!!");
    return;
  }
  std::vector<HOMWaypoint*> waypoints;
  layout->GetWaypoints(waypoints, -1);
  // Each waypoint becomes an empty slot, in the order the layout gives them.
  slots.clear();
  for (HOMWaypoint* waypoint : waypoints) slots.push_back(Slot{waypoint, nullptr});

  // Out of play: everything not already placed (after a restore placed pieces stay).
  held = nullptr;
  hovered = nullptr;
  hinted = nullptr;
  // Walks backwards so that erasing index i leaves the indices still to visit unchanged. A placed
  // piece with an item stays in play only on a restore (freshStart false). On a fresh start every
  // piece goes back, as does any record without an item.
  for (size_t i = pieces.size(); i-- > 0;) {
    JigsawItemRecord* record = pieces[i].get();
    if (record->item && !freshStart && record->placed) continue;
    if (record->item) {
      // Parked at the origin and removed until a slot deals it out again.
      record->item->SetPosition(Vec2(0.0f, 0.0f), true);
      SetItemRemoved(record->item, true);
    }
    reserve.push_back(std::move(pieces[i]));
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Slots fill in waypoint order with random reserve picks. With 5 slots and 3 reserve records,
  // the last two slots stay empty.
  for (Slot& slot : slots) {
    if (reserve.empty()) break;
    PlaceInSlot(slot, TakeFromReserve(RandomIndex(reserve.size())), true);
  }
}

// The slot takes the record even when it is null or has no item; in that case nothing is shown.
// With rotateAngles 4 the rotation becomes PuzzleRand() % 4, a value from 0 to 3; a value of 1 or
// less leaves the rotation as it was.
void CucMinigameTabbedJigsaw::PlaceInSlot(Slot& slot, JigsawItemRecord* record,
                                          bool randomRotation) {
  slot.record = record;
  if (!record || !record->item) return;
  HOMItem* item = record->item;
  SetItemRemoved(item, false);
  if (randomRotation && rotateAngles > 1) record->rotation = PuzzleRand() % rotateAngles;
  // The item is aligned to the waypoint for its own size, then the item animation spins it in.
  if (slot.waypoint) item->SetPosition(slot.waypoint->GetAlignedPosition(item->GetSize()), true);
  if (itemAnim) itemAnim->ShowItem(item, 0, 0);
}

// The framework records the correct placement first. After that the freed slot gets a random
// reserve piece, if any remain.
void CucMinigameTabbedJigsaw::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameTabbedJigsaw::OnItemCorrect(item, playSound);
  // A piece that sat on no slot (skipped home, or dealt before a restore) frees none.
  Slot* slot = FindSlot(item);
  if (!slot) return;
  slot->record = nullptr;
  if (reserve.empty()) return;
  PlaceInSlot(*slot, TakeFromReserve(RandomIndex(reserve.size())), true);
}

// On a restore the pieces are dealt here, before the framework refreshes. A fresh start is not
// dealt here; ShufflePieces deals it.
void CucMinigameTabbedJigsaw::RefreshPieces(bool announce) {
  if (!freshStart) DealPieces();
  HOMMinigameTabbedJigsaw::RefreshPieces(announce);
}

// Every reserve piece goes back into play and is shown before the framework solves, so the solve
// covers all pieces. The reserve also ends empty, which CanFinish requires.
void CucMinigameTabbedJigsaw::AutoSolve() {
  while (!reserve.empty()) {
    JigsawItemRecord* record = TakeFromReserve(0);
    SetItemRemoved(record->item, false);
  }
  HOMMinigameTabbedJigsaw::AutoSolve();
}

void CucMinigameTabbedJigsaw::OnTabActivated(JigsawTabTrigger* trigger) {
  if (!trigger) {
    PROGRAMMER_ASSERT();
    return;
  }
  JigsawTab* tab = FindTab(trigger->tabName);
  // Read before the toggle. Closing an open tab closes nothing else, while opening a tab closes
  // every other active tab.
  const bool wasOpen = tab && tab->active;
  HOMMinigameTabbedJigsaw::ToggleTab(trigger);
  if (wasOpen) return;
  // Names are gathered before any tab is closed, so no tab changes state while the tabs map is
  // being iterated.
  std::vector<std::string> others;
  for (const auto& [key, other] : tabs) {
    if (other->active && !util::EqualsNoCase(other->name, trigger->tabName)) {
      others.push_back(other->name);
    }
  }
  for (const std::string& name : others) SetTabActive(name, false, false);
}

// The first tab that has an item starts open, and every other tab starts closed. Tabs without an
// item are skipped, and they do not use up the first place.
void CucMinigameTabbedJigsaw::LayoutTabs() {
  bool first = true;
  for (JigsawTab* tab : tabList) {
    if (!tab->item) {
      PROGRAMMER_ASSERT();
      continue;
    }
    // The data parameter named after the tab's item gives the rise in pixels. For example, 120 on
    // a 600-pixel-high screen rises 0.2 of the screen. A missing or non-positive value uses the
    // item's own height instead.
    const float pixels = GetParam(tab->item->GetName(), -1.0f);
    const float rise = pixels > 0.0f ? pixels / static_cast<float>(ScreenMetrics.height)
                                     : tab->item->GetSize().y;
    tab->activePosition = tab->inactivePosition - Vec2(0.0f, rise);
    tab->slide.duration = kTabSlideSeconds;
    tab->slide.remaining = kTabSlideSeconds;
    tab->active = first;
    first = false;
    ApplyTabState(tab, true);
  }
}

// ---- the item animation ---------------------------------------------------------------------

CucItemAnimTabbedJigsaw::~CucItemAnimTabbedJigsaw() = default;

// Linear search. Each item has at most one entry, because Spin and Glide reuse an existing one.
CucItemAnimTabbedJigsaw::Entry* CucItemAnimTabbedJigsaw::FindEntry(const HOMItem* item) const {
  for (const auto& e : entries) {
    if (e->item == item) return e.get();
  }
  return nullptr;
}

// Only flag 0 on a shown item spins in; every other call returns false. HideItem applies the same
// rule for spinning out.
bool CucItemAnimTabbedJigsaw::ShowItem(HOMItem* item, int32_t flag, int32_t) {
  if (!item || flag != 0 || !item->IsShown()) return false;
  Spin(item, true);
  return true;
}

bool CucItemAnimTabbedJigsaw::HideItem(HOMItem* item, int32_t flag, int32_t) {
  if (!item || flag != 0 || !item->IsShown()) return false;
  Spin(item, false);
  return true;
}

// Unlike ShowItem and HideItem, RestoreItem and TakeItem spin whether or not the item is shown.
bool CucItemAnimTabbedJigsaw::RestoreItem(HOMItem* item, int32_t) {
  if (!item) return false;
  Spin(item, true);
  return true;
}

bool CucItemAnimTabbedJigsaw::TakeItem(HOMItem* item, int32_t) {
  if (!item) return false;
  Spin(item, false);
  return true;
}

bool CucItemAnimTabbedJigsaw::MoveItem(HOMItem* item, float x, float y, HOMItem*, HOMWaypoint*) {
  if (!item) return false;
  Glide(item, item->GetPosition(true), Vec2(x, y));
  return true;
}

// Drops the item's entry without finishing it, so the item keeps whatever scale, rotation and
// position it had reached.
void CucItemAnimTabbedJigsaw::ReleaseItem(HOMItem* item, int32_t) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if ((*it)->item == item) {
      entries.erase(it);
      return;
    }
  }
}

// An existing entry keeps its counter and any glide, and only its scale range changes, so a spin
// joined to a running glide ends when that glide ends. A new entry sets the item to the start
// scale at once: 0 to appear, 1 to vanish.
void CucItemAnimTabbedJigsaw::Spin(HOMItem* item, bool appear) {
  const float from = appear ? 0.0f : 1.0f;
  const float to = appear ? 1.0f : 0.0f;
  if (Entry* e = FindEntry(item)) {
    e->spin = true;
    e->scaleFrom = from;
    e->scaleTo = to;
    return;
  }
  auto e = std::make_unique<Entry>();
  e->item = item;
  e->counter = math::Counter(kSpinSeconds, kSpinSeconds);
  e->spin = true;
  e->scaleFrom = from;
  e->scaleTo = to;
  item->SetScale(from);
  entries.push_back(std::move(e));
}

// As in Spin, an existing entry keeps its counter and only gains the move. A new entry first jumps
// the item to from.
void CucItemAnimTabbedJigsaw::Glide(HOMItem* item, const Vec2& from, const Vec2& to) {
  if (Entry* e = FindEntry(item)) {
    e->move = true;
    e->start = from;
    e->end = to;
    return;
  }
  auto e = std::make_unique<Entry>();
  e->item = item;
  e->counter = math::Counter(kGlideSeconds, kGlideSeconds);
  e->move = true;
  e->start = from;
  e->end = to;
  item->SetPosition(from, true);
  entries.push_back(std::move(e));
}

// Fails when the item has no room or its sprite cannot be loaded. The ghost's centre is the item's
// position plus half its size.
bool CucItemAnimTabbedJigsaw::AddGhost(HOMItem* item) {
  if (!item || !item->GetRoom()) return false;
  auto ghost = std::make_unique<Ghost>();
  if (!LoadItemSprite(ghost->picture, *item)) return false;
  ghost->size = item->GetSize();
  ghost->centre = item->GetPosition(true) + item->GetSize() * 0.5f;
  ghost->counter = math::Counter(kGhostSeconds, kGhostSeconds);
  ghost->picture.size = ghost->size;
  ghosts.push_back(std::move(ghost));
  return true;
}

// Walks backwards so that finished entries can be erased. While the counter runs, t is the
// progress: the scale lerps between the two scale values and the piece turns through a full 360
// degrees, so an appearing spin at t 0.5 has scale 0.5 and rotation 180. Once the counter passes
// zero, the end values are set and the rotation returns to 0.
void CucItemAnimTabbedJigsaw::Update(float dt) {
  for (size_t i = entries.size(); i-- > 0;) {
    Entry& e = *entries[i];
    e.counter.Advance(dt);
    if (e.counter.remaining >= 0.0f) {
      const float t = e.counter.GetProgress();
      if (e.spin) {
        e.item->SetScale(e.scaleFrom + (e.scaleTo - e.scaleFrom) * t);
        e.item->SetRotation(t * 360.0f);
      }
      if (e.move) e.item->SetPosition(e.start + (e.end - e.start) * t, true);
      continue;
    }
    if (e.spin) {
      e.item->SetScale(e.scaleTo);
      e.item->SetRotation(0.0f);
    }
    if (e.move) e.item->SetPosition(e.end, true);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Ghosts end as soon as remaining reaches zero, while entries end only once it is below zero.
  for (size_t i = ghosts.size(); i-- > 0;) {
    ghosts[i]->counter.Advance(dt);
    if (ghosts[i]->counter.remaining <= 0.0f) {
      ghosts.erase(ghosts.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Each ghost grows from its size to 1.5 times that size while its alpha falls from 255 to 0; at t
// 0.5 the size is 1.25 times and alpha is 127. The colour is white with the alpha in the top byte.
// The offset and scale arguments are not used.
void CucItemAnimTabbedJigsaw::Draw(const Vec2&, float) {
  for (const auto& ghost : ghosts) {
    const float t = ghost->counter.GetProgress();
    const auto alpha = static_cast<uint32_t>((1.0f - t) * 255.0f);
    ui::UISprite& picture = ghost->picture;
    picture.position = ghost->centre;
    picture.size = ghost->size * (1.0f + 0.5f * t);
    picture.color = (alpha << 24) | 0x00FFFFFFu;
    picture.RenderRotated();
  }
}

void RegisterCucTabbedJigsaw() {
  HOMMinigameTypeRegistry::Instance().Add("tabbed_jigsaw", &MakeTabbedJigsaw, true);
  HOMItemAnimFactory::Instance().Add("tabbed_jigsaw", &MakeTabbedJigsawAnim, true);
}

}  // namespace hom
