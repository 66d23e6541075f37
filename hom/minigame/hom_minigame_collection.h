// The base of the minigames in which items laid out on a layout's waypoints are clicked to
// form matches: a first pick glows and waits for its partner; a match takes both out of play,
// optionally flying one to a "found" waypoint with a match animation. What is laid out, what
// matches and how many matches complete a round are the subclasses' business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMEffect;
class HOMItem;
class ItemListEntry;
struct HOMWaypoint;

struct CollectionSlot {
  int32_t value = 0;
  HOMItem* item = nullptr;  // null once deleted or handed to a match animation
  HOMWaypoint* waypoint = nullptr;
  bool matched = false;
};

class HOMMinigameCollection;

// Flies one matched item to its found waypoint, after bringing the pair together.
class HOMCollectionMatchAnim {
 public:
  enum Phase { kMeet, kFly };
  struct Segment {
    HOMEffect* effect = nullptr;  // the effect manager's; followed while it runs
    Vec2 start{0.0f, 0.0f};
    Vec2 end{0.0f, 0.0f};
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    Phase phase = kFly;
  };

  HOMCollectionMatchAnim(HOMMinigameCollection* minigame, HOMItem* item, HOMWaypoint* target,
                         HOMWaypoint* first, HOMWaypoint* second);
  virtual ~HOMCollectionMatchAnim();
  HOMCollectionMatchAnim(const HOMCollectionMatchAnim&) = delete;
  HOMCollectionMatchAnim& operator=(const HOMCollectionMatchAnim&) = delete;

  virtual void Start();
  virtual void Finish();
  virtual void Update(float dt);
  virtual void Draw(const Vec2& position, float scale);
  // The flight has ended (meet, pause and fly timers run out).
  bool IsDone() const;

  HOMMinigameCollection* minigame;
  HOMItem* item;
  HOMWaypoint* target;
  HOMWaypoint* firstWaypoint;
  HOMWaypoint* secondWaypoint;
  math::Counter flyTimer{0.7f, 0.7f};
  math::Counter meetTimer{0.3f, 0.3f};
  math::Counter pauseTimer{0.4f, 0.4f};
  int32_t spins = 1;
  bool ownsItem = false;
  bool effects = false;
  std::vector<Segment> segments;

 private:
  HOMEffect* MakeEffect(const std::string& suffix, const Vec2& position);
  Vec2 AlignedOn(const HOMWaypoint* waypoint) const;
};

class HOMMinigameCollection : public HOMMinigameBase {
 public:
  explicit HOMMinigameCollection(HOMRoom* room);
  ~HOMMinigameCollection() override;

  bool CanSkip() override { return !IsBusy(); }
  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  void DrawTop(const Vec2& offset, float scale) override;
  bool IsLastRound() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  void RequestClose() override;
  void OnRoundEnd(bool lastRound, bool won) override;
  bool IsBusy() override;
  void ValidateData() override;

  virtual bool CanPick() { return true; }
  virtual bool RedealsAfterMatch() { return false; }
  virtual bool MovesMatchedToFound() { return true; }
  virtual bool DeletesMatchedItems() { return true; }
  virtual bool HoldsCursorBusy() { return true; }
  virtual bool NeedsEndDelay() { return false; }
  virtual int32_t GetSlotCount() = 0;
  virtual void SetupRound(bool redeal) = 0;
  virtual bool IsMatch(CollectionSlot* first, CollectionSlot* second) = 0;
  virtual bool CanSelect(CollectionSlot*) { return true; }
  virtual bool IsComplete() { return true; }
  virtual bool CanSolve() { return true; }
  virtual void OnListEntry(const ItemListEntry*) {}
  virtual void SortListEntries(std::vector<const ItemListEntry*>* dynamicOut,
                               std::vector<const ItemListEntry*>* staticOut);
  virtual bool PlaceItems(const std::string& itemName, const std::string& newName, int32_t value,
                          int32_t count, std::vector<HOMWaypoint*>& waypoints, int32_t type);
  virtual bool PlaceItemsNamed(const std::string& itemName, int32_t value, int32_t count,
                               std::vector<HOMWaypoint*>& waypoints, int32_t type) {
    return PlaceItems(itemName, itemName, value, count, waypoints, type);
  }
  virtual void OnSlotPlaced(CollectionSlot*) {}
  virtual void RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second);
  virtual HOMWaypoint* GetFreeFoundWaypoint();
  virtual std::vector<HOMWaypoint*> GetItemWaypoints();

  // Takes every laid-out item off the layout and out of the room.
  void ResetLayoutItems();
  void ClearSlots();
  // Frees the matched items that were taken out of the room without being deleted.
  void FreeDetachedItems();
  CollectionSlot* FindSlot(const HOMItem* item, bool unmatchedOnly) const;
  void SetSlotGlow(CollectionSlot* slot, bool on, bool keepUpdating);

  std::vector<HOMWaypoint*> slotWaypoints;
  std::vector<HOMWaypoint*> foundWaypoints;
  std::vector<CollectionSlot*> slots;  // owned
  CollectionSlot* firstPick = nullptr;
  CollectionSlot* hovered = nullptr;
  int32_t matches = 0;
  int32_t matchesNeeded = 1;
  int32_t roundScaling = 0;
  int32_t maxScaling = 0;
  bool useFoundIcon = false;
  bool enableAnimation = false;
  bool shuffleIncorrect = false;
  bool disableToggle = false;
  bool enableFX = false;
  bool limitedSlots = false;
  int32_t slotTypeA = -1;
  int32_t slotTypeB = -1;
  CollectionSlot* lastUnpicked = nullptr;
  std::vector<HOMCollectionMatchAnim*> matchAnims;  // owned
  bool redealPending = false;
  // Matched items taken out of the room but not deleted; the minigame frees them.
  std::vector<HOMItem*> detachedItems;

 private:
  bool cursorBusyRaised_ = false;
};

}  // namespace hom
