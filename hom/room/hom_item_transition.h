// Item transitions: the short animations with which an item leaves its place (flies into the
// inventory, pops where it was found, flies to a minigame's list entry, shatters, glides to a
// layout waypoint). Kinds are made by type name through HOMTransitionFactory and run by
// HOMTransitionManager, which the game state updates and draws once a frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/notify_event.h"
#include "ui/ui_sprite.h"

namespace vfx {
class VFXShatterFXBase;
}

namespace hom {

class HOMItem;
class HOMRoom;
class ItemInfo;
struct GroupInfo;
struct HOMWaypoint;

class HOMItemTransition {
 public:
  // Called once when the transition ends through its timer (not when cancelled).
  using ArrivalFn = void (*)(HOMItemTransition* transition, uintptr_t data);

  HOMItemTransition(HOMItem* item, HOMRoom* room, const ItemInfo* record);
  virtual ~HOMItemTransition() = default;
  HOMItemTransition(const HOMItemTransition&) = delete;
  HOMItemTransition& operator=(const HOMItemTransition&) = delete;

  // Advances Timer; once it runs out: Finish, the arrival callback, Done.
  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale);
  virtual void Start();
  virtual void Finish();
  virtual bool IsBlocking() { return true; }

  HOMItem* Item = nullptr;
  HOMRoom* Room = nullptr;
  const ItemInfo* ItemRecord = nullptr;
  std::string Args;
  Vec2 From{0.0f, 0.0f};
  Vec2 To{0.0f, 0.0f};
  bool Paused = false;
  bool Done = false;
  bool RunsOverOverlays = false;
  // The item stays in view until the transition ends, then it is hidden: an item animation
  // shows it leaving meanwhile.
  bool HideDeferred = false;
  math::Counter Timer{1.0f, 1.0f};
  // Where the item stood when the transition took it (absolute position and size).
  Vec2 StoodAt{0.0f, 0.0f};
  Vec2 StoodSize{0.0f, 0.0f};
  // Pointer-sized: "go_waypoint" passes its waypoint here.
  uintptr_t TargetData = 0;
  int32_t TargetCount = 1;
  ArrivalFn ArrivalCallback = nullptr;
  uintptr_t ArrivalData = 0;

 protected:
  // Runs the end of the countdown: Finish, the arrival callback, Done.
  void Arrive();
  // Clears the item's visible flag, refreshes it and records it; with HideDeferred, at the
  // end of the transition.
  void HideItem();

 private:
  friend class HOMTransitionManager;
  void HideNow();
  void HidePendingItem();
  bool hidePending_ = false;
};

// A transition that flies a picture of its own: a pop at From, then a flight to To.
class HOMItemTransitionGenSprite : public HOMItemTransition {
 public:
  HOMItemTransitionGenSprite(HOMItem* item, HOMRoom* room, const ItemInfo* record);
  ~HOMItemTransitionGenSprite() override;

  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void Start() override;
  void Finish() override;
  bool IsBlocking() override { return true; }
  virtual float PulseScale() { return 0.6f; }
  virtual float ArcHeight() { return 0.0f; }
  virtual int32_t Spins() { return 0; }
  virtual bool SizeFromItem() { return true; }
  virtual bool KeepOnScreen() { return true; }
  virtual bool AddsToInventory() { return false; }
  virtual int32_t InventoryCount() { return 1; }

  // A pop or flight time of 0 or less leaves that phase out.
  void SetPath(const std::string& picture, const Vec2& from, const Vec2& to, float popTime,
               float flightTime);
  bool InPopPhase() const { return HasPop && PopTimer.remaining >= 0.0f; }

  ui::UISprite Sprite;
  math::Counter PopTimer{0.7f, 0.7f};
  std::string InventoryName;
  bool HasPop = true;
  bool HasFlight = false;

 protected:
  // The inventory sound, the landing and the found message for a name.
  void LandInInventory(const std::string& name);
  // The picture "found" kinds fly: Args, else the item's own picture.
  std::string FoundPicture() const;

  // The picture's drawn size before the pulse (its own, or the item's).
  Vec2 DrawSize{0.0f, 0.0f};
};

// "default" and "go_inv": flies into the inventory and adds the item there.
class HOMItemTransitionToInventory : public HOMItemTransitionGenSprite {
 public:
  HOMItemTransitionToInventory(HOMItem* item, HOMRoom* room, const ItemInfo* record);
  void Start() override;
  void Finish() override;
  bool IsBlocking() override { return Blocking; }
  bool SizeFromItem() override { return UsesItemPicture; }

  std::string EntryName;
  bool Blocking = false;
  bool UsesItemPicture = false;
};

// "found_item": pops where the item stands and hides it.
class HOMItemTransitionFound : public HOMItemTransitionGenSprite {
 public:
  using HOMItemTransitionGenSprite::HOMItemTransitionGenSprite;
  void Start() override;
  bool IsBlocking() override { return false; }
};

// "found_item_ui": flies to the item's entry in the open minigame's panel.
class HOMItemTransitionFoundToUI : public HOMItemTransitionGenSprite {
 public:
  using HOMItemTransitionGenSprite::HOMItemTransitionGenSprite;
  void Start() override;
  bool IsBlocking() override { return false; }
};

// "found_ui_shatter": as "found_item_ui", then the picture shatters at the entry.
class HOMItemTransitionFoundToUIShatter : public HOMItemTransitionFoundToUI {
 public:
  using HOMItemTransitionFoundToUI::HOMItemTransitionFoundToUI;
  void Finish() override;
};

// "found_shatter": the item shatters where it stands.
class HOMItemTransitionShatter : public HOMItemTransition {
 public:
  HOMItemTransitionShatter(HOMItem* item, HOMRoom* room, const ItemInfo* record);
  ~HOMItemTransitionShatter() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void Start() override;
  bool IsBlocking() override { return false; }

  ui::UISprite Sprite;
  std::unique_ptr<vfx::VFXShatterFXBase> Shatter;
};

// "go_waypoint": the item glides to the layout waypoint given as TargetData.
class HOMItemTransitionWaypoint : public HOMItemTransition {
 public:
  HOMItemTransitionWaypoint(HOMItem* item, HOMRoom* room, const ItemInfo* record);
  void Update(float dt) override;
  void Start() override;
  void Finish() override;

  int32_t FromLayer = 0;
  int32_t ToLayer = 0;
  float FromRotation = 0.0f;
  float ToRotation = 0.0f;

 private:
  void PlaceLayer(int32_t layer);
};

// The kinds by type name (letter case aside); an unknown name falls back to "default".
class HOMTransitionFactory {
 public:
  using ItemCreator = std::unique_ptr<HOMItemTransition> (*)(HOMItem* item, HOMRoom* room);
  using RecordCreator = std::unique_ptr<HOMItemTransition> (*)(const ItemInfo* record,
                                                               HOMRoom* room);
  struct Entry {
    ItemCreator forItem = nullptr;
    RecordCreator forRecord = nullptr;
  };

  // Built with the framework's kinds on first use.
  static HOMTransitionFactory& Instance();

  void Register(const std::string& name, ItemCreator forItem, RecordCreator forRecord,
                bool overwrite);
  std::unique_ptr<HOMItemTransition> CreateForItem(const std::string& type, HOMItem* item,
                                                   HOMRoom* room);
  std::unique_ptr<HOMItemTransition> CreateForRecord(const std::string& type,
                                                     const ItemInfo* record, HOMRoom* room);
  // The framework's kinds only.
  void RegisterDefaults();

  const std::map<uint32_t, Entry>& Entries() const { return entries_; }
  void SetEntries(const std::map<uint32_t, Entry>& entries) { entries_ = entries; }

 private:
  const Entry* FindEntry(const std::string& type) const;
  std::map<uint32_t, Entry> entries_;
};

// An entry of a minigame's find list as the transitions see it.
struct HOMTransitTarget {
  static constexpr int32_t kKindRecord = 1;  // target is an ItemInfo
  static constexpr int32_t kKindGroup = 2;   // target is a GroupInfo
  std::string Name;
  int32_t Kind = 0;
  const void* Target = nullptr;
};

// The running transitions, in start order. Starts and removals made while they are walked
// join or leave the list after the walk.
class HOMTransitionManager {
 public:
  static HOMTransitionManager& Instance();

  // "type" or "type[args]"; none when no kind could be made. hideDeferred: see
  // HOMItemTransition::HideDeferred.
  static HOMItemTransition* Start(const std::string& text, HOMItem* item, HOMRoom* room,
                                  uintptr_t targetData, bool hideDeferred = false);
  static HOMItemTransition* StartWithTarget(const std::string& text, const ItemInfo* record,
                                            HOMRoom* room, uintptr_t targetData,
                                            int32_t targetCount);
  static void Update(float dt);
  static void Render(const Vec2& origin, float scale);
  // Finishes at once every transition of the room and item (null matches any); no arrival
  // callback is called.
  static void CancelFor(HOMRoom* room, HOMItem* item);
  static bool IsBlocking();
  static bool IsBusy();
  // Whether a transition advances now: one an overlay holds still does not.
  static bool IsMoving();
  static bool IsInTransit(const HOMItem* item, const ItemInfo* record, const GroupInfo* group);
  // Whether an item of the room that a running transition is taking away stood at the point
  // (room coordinates) when it was taken.
  static bool IsLeavingFrom(const HOMRoom* room, const Vec2& point);
  static bool IsTargetInTransit(const HOMTransitTarget* entry, bool byName);
  static bool Contains(const HOMItemTransition* transition);
  // Deletes every transition without finishing it (for tests and shutdown).
  static void Clear();

  ~HOMTransitionManager();
  HOMTransitionManager(const HOMTransitionManager&) = delete;
  HOMTransitionManager& operator=(const HOMTransitionManager&) = delete;

  using TransitionList = std::vector<std::unique_ptr<HOMItemTransition>>;
  const TransitionList& Running() const { return running_; }

  num::NotifyEvent<HOMItemTransition*> OnStarted;
  num::NotifyEvent<HOMItemTransition*> OnUpdated;

 private:
  HOMTransitionManager();
  void Add(std::unique_ptr<HOMItemTransition> transition);
  // Starts a made transition, adds it to the running list and tells the listeners.
  HOMItemTransition* Launch(std::unique_ptr<HOMItemTransition> transition);
  void DropDone();
  static void OnItemDestroyed(HOMItem* item, void* user);

  TransitionList running_;
  TransitionList pending_;                   // started during a walk
  HOMItemTransition* starting_ = nullptr;    // inside its Start, not listed yet
  int32_t walking_ = 0;
  bool listening_ = false;
};

}  // namespace hom
