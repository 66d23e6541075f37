/*
 * Runs the short animations with which an item leaves its place, from kind creation to removal.
 * HOMTransitionFactory maps hashed type names to creator functions. HOMTransitionManager's static
 * Start and StartWithTarget split "type[args]" text, make a kind through the factory, run its
 * Start in Launch and list it. Each frame Update advances the listed transitions that no overlay
 * holds and then drops the finished ones, while Render draws them. Transitions added while a list
 * is walked wait in pending_ until DropDone merges them. A listener on the item registry's
 * destroyed event clears item pointers so no transition keeps a deleted item.
 */
#include "hom/room/hom_item_transition.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_view.h"
#include "ui/mouse_device.h"
#include "vfx/shatter.h"

namespace hom {

namespace {

// Used for sine curves over a progress of 0..1, which are 0 at both ends and 1 in the middle.
constexpr float kTransitPi = 3.14159265358979f;
// Fallback flight target when no inventory slot position is found; it is in the same 0..1 space
// that KeepOnScreen clamps To into.
const Vec2 kTransitInventoryPoint(0.5f, 0.96f);
const Vec2 kTransitScreenCentre(0.5f, 0.5f);

// Set by the manager's constructor and cleared by its destructor; the static entry points read it,
// so they do nothing while no manager exists.
HOMTransitionManager* gTransitManager = nullptr;

// An overlay holds the room's transitions, unless it is played in that very room (a level's
// search): a key taken meanwhile still flies into the bar.
bool TransitHeldByOverlay(const HOMItemTransition* t) {
  // A null overlay, or one not playing in the transition's room, holds it; with no overlays, or
  // all of them playing in that room, the result is false.
  for (const HOMPopupManager::OverlayEntry& e : HOMPopupManager::Instance().GetOverlays()) {
    if (!e.overlay || !e.overlay->PlaysInRoom(t->Room)) return true;
  }
  return false;
}

std::string TransitInventoryName(const ItemInfo& record) {
  // A non-empty AddInventory names the entry to add instead of the item itself; for example, Name
  // "key" with an empty AddInventory gives "key".
  return record.AddInventory.empty() ? record.Name : record.AddInventory;
}

std::string TransitLargeIcon(const std::string& name) {
  // Without options the name is built directly; for example, "coin" gives "icon_coin_lg".
  if (HOMSysOpt* options = HOMSysOpt::Instance()) return options->GetLargeIconName(name);
  return "icon_" + name + "_lg";
}

std::string TransitItemPicture(const HOMItem& item) {
  std::string path;
  bool bare = false;
  // Only the path is returned.
  item.GetImagePath(path, bare);
  return path;
}

// Adapters with the ItemCreator and RecordCreator signatures: the item form passes no record and
// the record form passes no item.
template <typename T>
std::unique_ptr<HOMItemTransition> MakeTransitForItem(HOMItem* item, HOMRoom* room) {
  return std::make_unique<T>(item, room, nullptr);
}

template <typename T>
std::unique_ptr<HOMItemTransition> MakeTransitForRecord(const ItemInfo* record, HOMRoom* room) {
  return std::make_unique<T>(nullptr, room, record);
}

}  // namespace

// ---- base

HOMItemTransition::HOMItemTransition(HOMItem* item, HOMRoom* room, const ItemInfo* record)
    : Item(item), Room(room), ItemRecord(record) {}

// The countdown ends only once remaining has gone below zero, not when it reaches exactly zero.
void HOMItemTransition::Update(float dt) {
  Timer.Update(dt);
  if (Timer.remaining < 0.0f) Arrive();
}

void HOMItemTransition::Render(const Vec2&, float) {}

void HOMItemTransition::Start() {}

void HOMItemTransition::Finish() {}

// The deferred hide runs first, so Finish and the callback see the item hidden. Done is set last,
// so the manager drops the transition after its walk.
void HOMItemTransition::Arrive() {
  HidePendingItem();
  Finish();
  if (ArrivalCallback) ArrivalCallback(this, ArrivalData);
  Done = true;
}

// With HideDeferred set, this only marks the hide; HidePendingItem does it later, at Arrive or
// CancelFor.
void HOMItemTransition::HideItem() {
  if (HideDeferred) {
    hidePending_ = true;
    return;
  }
  HideNow();
}

void HOMItemTransition::HidePendingItem() {
  if (!hidePending_) return;
  hidePending_ = false;
  HideNow();
}

// A missing or already hidden item is neither refreshed nor recorded again.
void HOMItemTransition::HideNow() {
  if (!Item || !Item->IsVisible()) return;
  Item->SetVisibleFlag(false);
  Item->OnVisibilityChanged();
  HOMItemStateStore::Current().Record(*Item);
}

// ---- generated picture

HOMItemTransitionGenSprite::HOMItemTransitionGenSprite(HOMItem* item, HOMRoom* room,
                                                       const ItemInfo* record)
    : HOMItemTransition(item, room, record) {}

HOMItemTransitionGenSprite::~HOMItemTransitionGenSprite() = default;

// Each timer starts full, as Counter(time, time). With no flight, Timer keeps its earlier value
// and Update ends the transition right after the pop.
void HOMItemTransitionGenSprite::SetPath(const std::string& picture, const Vec2& from,
                                         const Vec2& to, float popTime, float flightTime) {
  From = from;
  To = to;
  HasPop = popTime > 0.0f;
  if (HasPop) PopTimer = math::Counter(popTime, popTime);
  HasFlight = flightTime > 0.0f;
  if (HasFlight) Timer = math::Counter(flightTime, flightTime);
  Sprite.Load(picture);
  Sprite.uv1 = Vec2(0.0f, 0.0f);
  Sprite.uv2 = Vec2(1.0f, 1.0f);
  // Without an image, DrawSize and To stay as they are; Render draws nothing in that case.
  if (!Sprite.HasImage()) return;
  Vec2 own(0.0f, 0.0f);
  Sprite.GetSize(own, 1.0f);
  DrawSize = own;
  // Drawing at the item's size crops the picture by uv. For example, a 0.2 by 0.1 picture on a 0.1
  // by 0.1 item gives uv2 (0.5, 1), so only the left half is drawn.
  if (Item && SizeFromItem() && own.x > 0.0f && own.y > 0.0f) {
    const Vec2& itemSize = Item->GetSize();
    DrawSize = itemSize;
    Sprite.uv2 = Vec2(itemSize.x / own.x, itemSize.y / own.y);
  }
  Sprite.size = DrawSize;
  if (KeepOnScreen()) {
    // The picture's own size, also when it is drawn at the item's.
    const Vec2 half = own * 0.5f;
    // This keeps half the picture inside 0..1. For example, a width of 0.2 and To.x 0.95 gives
    // 0.9.
    To.x = std::min(std::max(To.x, half.x), 1.0f - half.x);
    To.y = std::min(std::max(To.y, half.y), 1.0f - half.y);
  }
}

// The pop phase runs first, and only then does the flight timer count.
void HOMItemTransitionGenSprite::Update(float dt) {
  if (InPopPhase()) {
    PopTimer.Update(dt);
  } else {
    // Without a flight, the timer is forced below zero, so the check below ends the transition
    // once the pop is over.
    if (!HasFlight) Timer.remaining = -1.0f;
    Timer.Update(dt);
    if (Timer.remaining < 0.0f) Arrive();
  }
  if (Sprite.HasImage()) Sprite.Animate(dt);
}

void HOMItemTransitionGenSprite::Render(const Vec2& origin, float scale) {
  // Nothing is drawn after arrival.
  if (!Sprite.HasImage() || Timer.remaining < 0.0f) return;
  Vec2 p = From;
  float t = 0.0f;
  float turn = 0.0f;
  // During the pop, or without any flight, the picture stays at From and t follows the pop timer.
  if (InPopPhase() || !HasFlight) {
    t = PopTimer.GetProgress();
  } else {
    t = Timer.GetProgress();
    const Vec2 d = To - From;
    p = From + d * t;
    // For example, 2 spins at t 0.25 give 180 degrees.
    if (Spins() > 0) turn = static_cast<float>(Spins()) * t * 360.0f;
    const float arc = ArcHeight();
    if (std::fabs(arc) > 0.001f) {
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      if (length > 0.0f) {
        // The unit normal (d.y, -d.x) of the path. For d (1, 0), arc 0.2 and t 0.5, p is moved by
        // (0, 0.2) at the middle of the flight.
        const Vec2 perpendicular(d.y / length, -d.x / length);
        p = p - perpendicular * (arc * length * std::sin(kTransitPi * t));
      }
    }
  }
  const float w = std::sin(kTransitPi * t);
  Sprite.position = (p - origin) * scale;
  // The pulse is added to the scale, not multiplied. At scale 1, t 0.5 and PulseScale 0.6, the
  // picture is drawn at 1.6 times DrawSize.
  Sprite.size = DrawSize * (scale + PulseScale() * w);
  Sprite.rotation = turn;
  Sprite.RenderRotated();
}

void HOMItemTransitionGenSprite::Start() {
  if (!AddsToInventory()) return;
  // A passed record wins over the item's own record.
  const ItemInfo* record = ItemRecord ? ItemRecord : (Item ? Item->GetRecord() : nullptr);
  if (!record) return;
  if (!record->IsInventory) {
    VLOG(MSG_WARNING,
         "Item " << record->Name << " does not have IsInventory flag!! Not adding to inventory...");
    return;
  }
  // InventoryName is set only here, when an inventory exists, so Finish lands nothing otherwise.
  if (HOMInventory* inventory = HOMInventory::Current()) {
    InventoryName = TransitInventoryName(*record);
    inventory->Add(InventoryName, false, InventoryCount());
  }
}

void HOMItemTransitionGenSprite::Finish() {
  // The name is empty when Start added nothing, for example with no record or a record lacking
  // IsInventory.
  if (AddsToInventory() && !InventoryName.empty()) LandInInventory(InventoryName);
}

void HOMItemTransitionGenSprite::LandInInventory(const std::string& name) {
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory || name.empty()) return;
  // The sound event needs the name's record; without one, the landing and the message still
  // happen.
  if (const ItemInfo* record = ItemData::Instance().Find(name)) {
    HOMAudioManager::Instance().FireItemInfoEvent(record, kEventOnInventory);
  }
  inventory->SetInFlight(name, true, false);
  if (Room) Room->ShowFoundMessage(name);
}

std::string HOMItemTransitionGenSprite::FoundPicture() const {
  // Args comes from the bracket part of the start text; for example, "found_item[pic]" flies
  // "pic".
  if (!Args.empty()) return Args;
  return Item ? TransitItemPicture(*Item) : std::string();
}

// ---- into the inventory

HOMItemTransitionToInventory::HOMItemTransitionToInventory(HOMItem* item, HOMRoom* room,
                                                           const ItemInfo* record)
    : HOMItemTransitionGenSprite(item, room, record) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  // Without options, this kind does not block.
  Blocking = options && options->GetTransitionFlag();
}

void HOMItemTransitionToInventory::Start() {
  HOMInventory* inventory = HOMInventory::Current();
  if (Item) {
    ItemRecord = Item->GetRecord();
    // The flight starts at the item's centre, or at the mouse position when only a record was
    // given.
    From = Item->GetPosition(true) + Item->GetSize() * 0.5f;
  } else {
    From = input::MouseDevice::Instance().position;
  }
  To = kTransitInventoryPoint;
  std::string picture;
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (ItemRecord) {
    EntryName = TransitInventoryName(*ItemRecord);
    // Without options, both choices default to icons.
    const bool flyAsIcon = !options || options->HeldItemSkipsRoomImage();
    const bool addIcon = !options || options->HeldItemUsesLargeIcon();
    // The picture is chosen in this order: Args, then the item's own picture when options allow
    // it, then the large icon of AddInventory, then the large icon of the record's name.
    if (!Args.empty()) {
      picture = Args;
    } else if (Room && Item && !flyAsIcon) {
      picture = TransitItemPicture(*Item);
      // This makes SizeFromItem true, so SetPath draws the picture at the item's size.
      UsesItemPicture = true;
    } else if (!ItemRecord->AddInventory.empty() && addIcon) {
      picture = TransitLargeIcon(ItemRecord->AddInventory);
    } else {
      picture = TransitLargeIcon(ItemRecord->Name);
    }
    // TargetCount is 1 unless StartWithTarget set it. To becomes the slot position only when both
    // Add and the slot lookup succeed.
    if (inventory && inventory->Add(EntryName, false, TargetCount)) {
      Vec2 slot(0.0f, 0.0f);
      HOMInventoryEntry* entry = inventory->Find(EntryName);
      if (entry && inventory->GetEntrySlotPosition(slot, entry, true, nullptr)) To = slot;
    }
    if (Item) {
      // Recorded as gone already: a reload while it flies must not show it again.
      const bool shown = Item->IsVisible();
      Item->SetVisibleFlag(false);
      HOMItemStateStore::Current().Record(*Item);
      // The flag is restored, so only the stored state changes here; what the item shows is left
      // to the pickup action run below.
      Item->SetVisibleFlag(shown);
    }
  }
  // A pop of 0.7 at From, then a flight of 0.7 to To.
  SetPath(picture, From, To, 0.7f, 0.7f);
  if (Item) Item->RunActions(options ? options->GetPickupActionName() : std::string("HIDE_ITEM"));
}

void HOMItemTransitionToInventory::Finish() {
  // This replaces the base Finish; an empty EntryName, as when there is no record, lands nothing.
  LandInInventory(EntryName);
}

// ---- found kinds

void HOMItemTransitionFound::Start() {
  // Without an item no picture is loaded, yet the default pop timer still runs out and the
  // transition arrives.
  if (!Item) return;
  // There is no flight, so To is never reached; the picture only pops at the item's centre.
  SetPath(FoundPicture(), Item->GetCenter(true), kTransitScreenCentre, 0.7f, -1.0f);
  HideItem();
}

void HOMItemTransitionFoundToUI::Start() {
  if (!Item) return;
  const Vec2 centre = Item->GetCenter(true);
  const std::string picture = FoundPicture();
  Vec2 target(0.0f, 0.0f);
  bool found = false;
  if (HOMSceneView* view = HOMSceneView::Get()) {
    // The item's name is tried first, then its first group.
    found = view->MinigameEntryPosition(Room, Item->GetName(), &target);
    if (!found && Item->HasGroups()) {
      found = view->MinigameEntryPosition(Room, Item->GetGroupName(0), &target);
    }
  }
  if (found) {
    // With a minigame entry found, there is a short pop and then a flight to it; otherwise there
    // is a pop only, as with "found_item".
    SetPath(picture, centre, target, 0.5f, 0.5f);
  } else {
    SetPath(picture, centre, kTransitScreenCentre, 0.7f, -1.0f);
  }
  HideItem();
}

void HOMItemTransitionFoundToUIShatter::Finish() {
  if (!Sprite.HasImage()) return;
  auto record = std::make_unique<EffectInfo>();
  record->Name = "shatter";
  record->Type = "shatter";
  record->Duration = 1.0f;
  // DrawSize is the size without the pulse, so the effect is centred on To at the picture's
  // resting size.
  const Vec2 size = DrawSize;
  // The effect record is moved to the factory; the spawned effect uses the flown picture's image.
  HOMEffectFactory::Instance().Spawn(std::move(record), To - size * 0.5f, size,
                                     "image['" + Sprite.name + "']", true, 1, nullptr);
}

// ---- shatter in place

HOMItemTransitionShatter::HOMItemTransitionShatter(HOMItem* item, HOMRoom* room,
                                                   const ItemInfo* record)
    : HOMItemTransition(item, room, record) {}

HOMItemTransitionShatter::~HOMItemTransitionShatter() = default;

void HOMItemTransitionShatter::Start() {
  // The timer is set before the item check, so even without an item the transition ends after one
  // second.
  Timer = math::Counter(1.0f, 1.0f);
  if (!Item) return;
  // The item is hidden even when its sprite cannot be loaded, and then nothing is drawn.
  if (LoadItemSprite(Sprite, *Item)) {
    Sprite.position = Item->GetPosition(true);
    Shatter = std::make_unique<vfx::VFXShatterQuads>(true);
    Shatter->SetSprite(Sprite, 5, 5);
    // The pieces are cut around (0, 0); the shatter stands where the item stood.
    Shatter->position = Sprite.position;
    Shatter->Explode(Vec2(0.25f, 0.5f), Vec2(0.5f, 1.0f), Vec2(90.0f, 360.0f), Vec2(0.0f, 0.0f));
  }
  HideItem();
}

void HOMItemTransitionShatter::Update(float dt) {
  // The base update ends the transition after the second; the pieces are drawn only until then.
  HOMItemTransition::Update(dt);
  if (Shatter) Shatter->Update(dt);
}

void HOMItemTransitionShatter::Render(const Vec2& origin, float scale) {
  if (Shatter) Shatter->Render(origin, scale);
}

// ---- waypoint

HOMItemTransitionWaypoint::HOMItemTransitionWaypoint(HOMItem* item, HOMRoom* room,
                                                     const ItemInfo* record)
    : HOMItemTransition(item, room, record) {
  // The glide takes 0.7.
  Timer = math::Counter(0.7f, 0.7f);
}

void HOMItemTransitionWaypoint::Start() {
  // TargetData carries the waypoint pointer given to Start. Without it, the transition is marked
  // Done at once, with no Finish or callback, and DropDone removes it.
  const auto* waypoint = reinterpret_cast<const HOMWaypoint*>(TargetData);
  if (!waypoint || !Item) {
    VLOG(MSG_WARNING, "HOMItemTransitionWaypoint needs a valid waypoint!!!");
    Done = true;
    return;
  }
  From = Item->GetPosition(true);
  To = waypoint->GetAlignedPosition(Item->GetSize());
  FromLayer = Item->GetLayer();
  ToLayer = waypoint->Layer;
  FromRotation = Item->GetRotation();
  ToRotation = waypoint->Rot;
}

void HOMItemTransitionWaypoint::PlaceLayer(int32_t layer) {
  // Re-sorting the room only on a change keeps the per-frame call cheap.
  if (!Item || Item->GetLayer() == layer) return;
  Item->SetLayer(layer);
  if (Room) Room->SortItems(false);
}

void HOMItemTransitionWaypoint::Update(float dt) {
  HOMItemTransition::Update(dt);
  // When the timer has just run out, Finish has already placed the item, so interpolation is
  // skipped.
  if (Done || !Item) return;
  // A duration of 0.7 with 0.35 remaining gives t 0.5. With From (0, 0) and To (1, 0), the item is
  // placed at (0.5, 0).
  float t = Timer.duration > 0.0f ? 1.0f - Timer.remaining / Timer.duration : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  Item->SetPosition(From + (To - From) * t, true);
  Item->SetRotation(FromRotation + (ToRotation - FromRotation) * t);
  // Each step is recorded, so the stored state follows the item during the glide.
  HOMItemStateStore::Current().Record(*Item);
  // The cast truncates toward zero. For example, layer 2 to 5 at t 0.5 gives 2 + 1 = 3, and 5 to 2
  // gives 5 - 1 = 4.
  PlaceLayer(FromLayer + static_cast<int32_t>(static_cast<float>(ToLayer - FromLayer) * t));
}

void HOMItemTransitionWaypoint::Finish() {
  if (!Item) return;
  // Position and layer are snapped to the exact target. After the item is destroyed, Item is null
  // and nothing happens.
  Item->SetPosition(To, true);
  PlaceLayer(ToLayer);
}

// ---- factory

HOMTransitionFactory& HOMTransitionFactory::Instance() {
  // RegisterDefaults runs only on the first call.
  static HOMTransitionFactory factory;
  static bool registered = false;
  if (!registered) {
    registered = true;
    factory.RegisterDefaults();
  }
  return factory;
}

void HOMTransitionFactory::RegisterDefaults() {
  // Only the inventory kinds can be made from a record alone. The others go through
  // CreateForRecord's lookup of the item in the room.
  Register("default", &MakeTransitForItem<HOMItemTransitionToInventory>,
           &MakeTransitForRecord<HOMItemTransitionToInventory>, true);
  Register("go_inv", &MakeTransitForItem<HOMItemTransitionToInventory>,
           &MakeTransitForRecord<HOMItemTransitionToInventory>, true);
  Register("found_item", &MakeTransitForItem<HOMItemTransitionFound>, nullptr, true);
  Register("found_item_ui", &MakeTransitForItem<HOMItemTransitionFoundToUI>, nullptr, true);
  Register("found_ui_shatter", &MakeTransitForItem<HOMItemTransitionFoundToUIShatter>, nullptr,
           true);
  Register("found_shatter", &MakeTransitForItem<HOMItemTransitionShatter>, nullptr, true);
  Register("go_waypoint", &MakeTransitForItem<HOMItemTransitionWaypoint>, nullptr, true);
}

void HOMTransitionFactory::Register(const std::string& name, ItemCreator forItem,
                                    RecordCreator forRecord, bool overwrite) {
  const uint32_t key = HashName(name, true);
  // With overwrite false, a kind already under the same hash is kept.
  if (!overwrite && entries_.count(key)) return;
  entries_[key] = Entry{forItem, forRecord};
}

const HOMTransitionFactory::Entry* HOMTransitionFactory::FindEntry(const std::string& type) const {
  auto it = entries_.find(HashName(type, true));
  // An unknown type falls back to "default"; if that is missing too, as after SetEntries without
  // it, the result is null.
  if (it == entries_.end()) it = entries_.find(HashName("default", true));
  return it == entries_.end() ? nullptr : &it->second;
}

std::unique_ptr<HOMItemTransition> HOMTransitionFactory::CreateForItem(const std::string& type,
                                                                       HOMItem* item,
                                                                       HOMRoom* room) {
  if (!item) {
    PROGRAMMER_ASSERT();
    return nullptr;
  }
  const Entry* entry = FindEntry(type);
  if (!entry) return nullptr;
  // The item creator is preferred; the record creator is used with the item's record only when
  // there is no item creator.
  if (entry->forItem) return entry->forItem(item, room);
  if (entry->forRecord && item->GetRecord()) return entry->forRecord(item->GetRecord(), room);
  return nullptr;
}

std::unique_ptr<HOMItemTransition> HOMTransitionFactory::CreateForRecord(const std::string& type,
                                                                         const ItemInfo* record,
                                                                         HOMRoom* room) {
  if (!record) {
    PROGRAMMER_ASSERT();
    return nullptr;
  }
  const Entry* entry = FindEntry(type);
  if (!entry) return nullptr;
  // The record creator is preferred. Otherwise the room must hold a shown, living item with the
  // record's name.
  if (entry->forRecord) return entry->forRecord(record, room);
  if (!entry->forItem || !room) return nullptr;
  HOMItem* item = room->FindItem(record->Name);
  if (!item || !item->IsShown() || item->IsKilled()) return nullptr;
  return entry->forItem(item, room);
}

// ---- manager

HOMTransitionManager& HOMTransitionManager::Instance() {
  static HOMTransitionManager manager;
  return manager;
}

HOMTransitionManager::HOMTransitionManager() {
  // The registry is made first, so it outlives the manager and the listener can leave.
  HOMItemRegistry::Instance();
  gTransitManager = this;
}

// The listener is removed only if Add ever registered it. Running transitions are deleted first,
// then pending ones, without Finish.
HOMTransitionManager::~HOMTransitionManager() {
  if (listening_) {
    HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kDestroyed).Unregister(this);
  }
  gTransitManager = nullptr;
  for (std::unique_ptr<HOMItemTransition>& t : running_) t.reset();
  for (std::unique_ptr<HOMItemTransition>& t : pending_) t.reset();
}

void HOMTransitionManager::Add(std::unique_ptr<HOMItemTransition> transition) {
  // Registering again only replaces the entry; the registry may have been reset meanwhile.
  HOMItemRegistry::Instance()
      .GetEvent(HOMItemRegistry::kDestroyed)
      .Register(this, &HOMTransitionManager::OnItemDestroyed, this);
  listening_ = true;
  // During a walk a new transition waits in pending_, so the walked list does not grow under the
  // walker.
  if (walking_ > 0) {
    pending_.push_back(std::move(transition));
  } else {
    running_.push_back(std::move(transition));
  }
}

HOMItemTransition* HOMTransitionManager::Start(const std::string& text, HOMItem* item,
                                               HOMRoom* room, uintptr_t targetData,
                                               bool hideDeferred) {
  std::string type;
  std::string args;
  // For example, "found_item[pic]" gives type "found_item" and args "pic".
  util::SplitEnclosed(text, '[', ']', type, args);
  std::unique_ptr<HOMItemTransition> t =
      HOMTransitionFactory::Instance().CreateForItem(type, item, room);
  if (!t) return nullptr;
  // These fields are set before Launch because Start reads them: Args for the picture, TargetData
  // for the waypoint and HideDeferred for HideItem.
  t->Args = args;
  t->TargetData = targetData;
  t->HideDeferred = hideDeferred;
  return Instance().Launch(std::move(t));
}

HOMItemTransition* HOMTransitionManager::StartWithTarget(const std::string& text,
                                                         const ItemInfo* record, HOMRoom* room,
                                                         uintptr_t targetData,
                                                         int32_t targetCount) {
  std::string type;
  std::string args;
  util::SplitEnclosed(text, '[', ']', type, args);
  std::unique_ptr<HOMItemTransition> t =
      HOMTransitionFactory::Instance().CreateForRecord(type, record, room);
  if (!t) return nullptr;
  t->Args = args;
  t->TargetData = targetData;
  // Set before Launch, since the inventory kind's Start passes it to the inventory's Add.
  t->TargetCount = targetCount;
  return Instance().Launch(std::move(t));
}

HOMItemTransition* HOMTransitionManager::Launch(std::unique_ptr<HOMItemTransition> transition) {
  HOMItemTransition* t = transition.get();
  if (t->Item) {
    // Recorded before Start, which may move or hide the item; IsLeavingFrom tests against it.
    t->StoodAt = t->Item->GetPosition(true);
    t->StoodSize = t->Item->GetSize();
  }
  // While Start runs, the transition is in no list, so OnItemDestroyed clears its item through
  // starting_.
  starting_ = t;
  t->Start();
  starting_ = nullptr;
  // Listed before OnStarted fires, so listeners already find it through Contains.
  Add(std::move(transition));
  OnStarted.Fire(t);
  return t;
}

void HOMTransitionManager::DropDone() {
  // During a walk nothing is dropped or merged; the outermost caller does it after the walk.
  if (walking_ > 0) return;
  // Pending transitions join at the end, which keeps the start order.
  for (std::unique_ptr<HOMItemTransition>& t : pending_) running_.push_back(std::move(t));
  pending_.clear();
  auto keep =
      std::stable_partition(running_.begin(), running_.end(),
                            [](const std::unique_ptr<HOMItemTransition>& t) { return !t->Done; });
  // Finished transitions are moved out and erased before they are deleted, so their destructors
  // run once running_ no longer holds them.
  TransitionList done(std::make_move_iterator(keep), std::make_move_iterator(running_.end()));
  running_.erase(keep, running_.end());
  for (std::unique_ptr<HOMItemTransition>& t : done) t.reset();
}

void HOMTransitionManager::Update(float dt) {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager) return;
  ++manager->walking_;
  // Indexed: transitions started meanwhile wait in pending_.
  for (size_t i = 0; i < manager->running_.size(); ++i) {
    HOMItemTransition* t = manager->running_[i].get();
    if (t->Paused || t->Done) continue;
    if (!t->RunsOverOverlays && TransitHeldByOverlay(t)) continue;
    t->Update(dt);
    // OnUpdated fires only for transitions that advanced this frame.
    manager->OnUpdated.Fire(t);
  }
  --manager->walking_;
  manager->DropDone();
}

void HOMTransitionManager::Render(const Vec2& origin, float scale) {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager) return;
  // A blocking scene hides them as an overlay does.
  const bool blocking = !HOMBlockingEffects::Instance().IsEmpty();
  ++manager->walking_;
  for (size_t i = 0; i < manager->running_.size(); ++i) {
    HOMItemTransition* t = manager->running_[i].get();
    if (t->Done) continue;
    if (!t->RunsOverOverlays && (blocking || TransitHeldByOverlay(t))) continue;
    t->Render(origin, scale);
  }
  // Render drops nothing; Update's DropDone removes anything added or finished meanwhile.
  --manager->walking_;
}

void HOMTransitionManager::CancelFor(HOMRoom* room, HOMItem* item) {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager) return;
  ++manager->walking_;
  // Pending transitions are searched too, since a transition can be started and cancelled within
  // one walk.
  for (TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      HOMItemTransition* t = (*list)[i].get();
      if (t->Done) continue;
      // A null room or item matches any transition.
      if (room && t->Room != room) continue;
      if (item && t->Item != item) continue;
      // Deferred hides are done, then Finish, but the arrival callback is never called.
      t->HidePendingItem();
      t->Finish();
      t->Done = true;
    }
  }
  --manager->walking_;
  manager->DropDone();
}

void HOMTransitionManager::OnItemDestroyed(HOMItem* item, void* user) {
  // user is the manager passed when Add registered the listener.
  auto* manager = static_cast<HOMTransitionManager*>(user);
  if (manager->starting_ && manager->starting_->Item == item) manager->starting_->Item = nullptr;
  ++manager->walking_;
  for (TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      HOMItemTransition* t = (*list)[i].get();
      if (t->Item != item) continue;
      // The item is going away: the transition ends without it.
      t->Item = nullptr;
      if (t->Done) continue;
      // Finish now sees no item. The waypoint kind does nothing then, while the inventory kind
      // still lands its entry.
      t->Finish();
      t->Done = true;
    }
  }
  --manager->walking_;
  manager->DropDone();
}

bool HOMTransitionManager::IsBlocking() {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager) return false;
  for (const TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (const std::unique_ptr<HOMItemTransition>& t : *list) {
      // By kind, the base and flown-picture kinds block, the inventory kind follows the options
      // flag, and the found and shatter kinds do not.
      if (!t->Done && t->IsBlocking()) return true;
    }
  }
  return false;
}

bool HOMTransitionManager::IsBusy() {
  HOMTransitionManager* manager = gTransitManager;
  // Finished transitions not yet dropped also count.
  return manager && (!manager->running_.empty() || !manager->pending_.empty());
}

bool HOMTransitionManager::IsMoving() {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager) return false;
  for (const TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (const std::unique_ptr<HOMItemTransition>& t : *list) {
      // These are the same skip rules that Update uses.
      if (t->Done || t->Paused) continue;
      if (!t->RunsOverOverlays && TransitHeldByOverlay(t.get())) continue;
      return true;
    }
  }
  return false;
}

bool HOMTransitionManager::IsLeavingFrom(const HOMRoom* room, const Vec2& point) {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager || !room) return false;
  for (const TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (const std::unique_ptr<HOMItemTransition>& t : *list) {
      if (t->Done || !t->Item || t->Item->GetRoom() != room) continue;
      const Vec2 d = point - t->StoodAt;
      // The test is inclusive. For example, with StoodAt (10, 10) and StoodSize (4, 4), the point
      // (14, 12) is inside and (15, 12) is not.
      if (d.x >= 0.0f && d.y >= 0.0f && d.x <= t->StoodSize.x && d.y <= t->StoodSize.y) {
        return true;
      }
    }
  }
  return false;
}

bool HOMTransitionManager::IsInTransit(const HOMItem* item, const ItemInfo* record,
                                       const GroupInfo* group) {
  HOMTransitionManager* manager = gTransitManager;
  // Any one of the given criteria is enough; with none given, nothing matches.
  if (!manager || (!item && !record && !group)) return false;
  const ItemInfo* itemRecord = item ? item->GetRecord() : nullptr;
  for (const TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (const std::unique_ptr<HOMItemTransition>& t : *list) {
      if (t->Done) continue;  // landed this frame, dropped after the update pass
      const ItemInfo* flying = t->Item ? t->Item->GetRecord() : nullptr;
      // An item matches by pointer or by sharing its record with a transition.
      if (item && (t->Item == item || (itemRecord && t->ItemRecord == itemRecord))) return true;
      // A record matches the transition's own record or the record of its flying item.
      if (record && (t->ItemRecord == record || flying == record)) return true;
      if (group && ((t->Item && t->Item->IsInGroup(group, false)) ||
                    ItemInfo::IsInGroup(t->ItemRecord, group->Name))) {
        return true;
      }
    }
  }
  return false;
}

bool HOMTransitionManager::IsTargetInTransit(const HOMTransitTarget* entry, bool byName) {
  HOMTransitionManager* manager = gTransitManager;
  // A target is needed even for a match by name.
  if (!manager || !entry || !entry->Target) return false;
  const TransitionList* lists[] = {&manager->running_, &manager->pending_};
  // A name match is case-insensitive; without one, the kind's record or group check below decides.
  // Other kinds give false.
  if (byName) {
    const std::string wanted = util::ToLower(entry->Name);
    for (const auto* list : lists) {
      for (const std::unique_ptr<HOMItemTransition>& t : *list) {
        if (t->Done) continue;
        if (t->ItemRecord && util::ToLower(t->ItemRecord->Name) == wanted) return true;
        if (t->Item && util::ToLower(t->Item->GetName()) == wanted) return true;
      }
    }
  }
  if (entry->Kind == HOMTransitTarget::kKindRecord) {
    return IsInTransit(nullptr, static_cast<const ItemInfo*>(entry->Target), nullptr);
  }
  if (entry->Kind == HOMTransitTarget::kKindGroup) {
    return IsInTransit(nullptr, nullptr, static_cast<const GroupInfo*>(entry->Target));
  }
  return false;
}

bool HOMTransitionManager::Contains(const HOMItemTransition* transition) {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager || !transition) return false;
  for (const TransitionList* list : {&manager->running_, &manager->pending_}) {
    for (const std::unique_ptr<HOMItemTransition>& t : *list) {
      // The pointer is compared, so finished transitions still listed count as well.
      if (t.get() == transition) return true;
    }
  }
  return false;
}

void HOMTransitionManager::Clear() {
  HOMTransitionManager* manager = gTransitManager;
  if (!manager) return;
  // No Finish and no callbacks run. The counter and the starting_ pointer are reset, but the
  // registry listener stays.
  for (std::unique_ptr<HOMItemTransition>& t : manager->running_) t.reset();
  for (std::unique_ptr<HOMItemTransition>& t : manager->pending_) t.reset();
  manager->running_.clear();
  manager->pending_.clear();
  manager->walking_ = 0;
  manager->starting_ = nullptr;
}

}  // namespace hom
