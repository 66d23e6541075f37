// A hidden-object scene: a scrolling view holding its background layers and objects as items
// in one ordered list, with a set-aside list for deleted items. This holds what items read of
// their room (size, base folder, record, hovered item, loading flag, background scenes) and
// the ordered item list; loading, update, drawing and clicks build on it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/scrolling.h"
#include "core/math_vector.h"

namespace background {
class BGScene;
}

namespace hom {

class HOMItem;
class HOMLayout;
struct RoomInfo;

// An ordered list of items that may own them. Additions and removals made while the list is
// walked wait for the end of the walk, so items may add or remove items during an update.
class HOMItemList {
 public:
  HOMItemList(bool ownsItems, size_t capacity);
  ~HOMItemList();
  HOMItemList(const HOMItemList&) = delete;
  HOMItemList& operator=(const HOMItemList&) = delete;

  // Appends, or queues the item while the list is walked.
  void AddToItemList(HOMItem* item);
  // False for null or an item not in the list. With del an owning list deletes the item.
  bool Remove(HOMItem* item, bool del);
  void BeginIteration() { iterating_ = true; }
  // Applies the queued additions, then the queued removals.
  void EndIteration();
  // Searched from the last entry back.
  bool Contains(const HOMItem* item, size_t* index = nullptr) const;
  // Deletes the items when the list owns them, then empties it.
  void Clear();

  size_t Size() const { return list_.size(); }
  HOMItem* Get(size_t i) const { return list_[i]; }
  const std::vector<HOMItem*>& Items() const { return list_; }
  std::vector<HOMItem*>& MutableItems() { return list_; }
  bool OwnsItems() const { return ownsItems_; }
  bool IsIterating() const { return iterating_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

 private:
  std::vector<HOMItem*> list_;
  std::vector<HOMItem*> pendingAdds_;
  std::vector<std::pair<HOMItem*, bool>> pendingRemovals_;
  bool ownsItems_;
  bool enabled_ = true;
  bool iterating_ = false;
};

class HOMRoom : public math::Scrolling {
 public:
  HOMRoom();
  // Deletes the items of both lists and the layout.
  ~HOMRoom() override;
  HOMRoom(const HOMRoom&) = delete;
  HOMRoom& operator=(const HOMRoom&) = delete;

  // Answered from the record; the defaults without one.
  bool CanScroll() override;
  bool CanMouseScroll() override;
  float GetScrollThreshold() override;
  float GetScrollSpeed() override;
  void GetScrollBounds(Vec2& lower, Vec2& upper) override;

  // The room's record allows scrolling (false without a record).
  bool IsScrollEnabled() { return CanScroll(); }
  std::string GetName() const { return Name; }
  // A developer editor is open over the room.
  virtual bool IsEditing();
  // The room's hint test for one item; every item may be hinted in the framework room.
  virtual bool CanHintItem(HOMItem* item);
  // Whether the item combines with the named item: a combination exists and its
  // prerequisite keywords are held. The word is not used.
  virtual bool CanCombine(HOMItem* item, const std::string& otherName, int32_t word);
  // Ends the running effects of a name that belong to an item.
  virtual void StopItemEffects(const std::string& effectName, HOMItem* item, int32_t word);
  // Plays an item's sparkle effect.
  virtual void ShowSparkleFX(HOMItem* item);

  // Sets the size in pixels (non-positive values take the screen's) and its derived values.
  void SetSize(int32_t width, int32_t height);
  // The entry at SelectedBackground modulo the count, or none.
  background::BGScene* GetSelectedBackground() const;
  // Removes every occurrence of the scene.
  void RemoveBackground(background::BGScene* scene);

  HOMItemList Items{true, 100};
  std::string Name;
  // The folder of the room script, or the language folder of a localized room.
  std::string BasePath;
  const RoomInfo* Info = nullptr;
  HOMLayout* Layout = nullptr;  // owned
  HOMRoom* SubRoom = nullptr;
  HOMRoom* OverRoom = nullptr;
  HOMItem* HoveredItem = nullptr;
  uint32_t SelectedBackground = 0;
  std::vector<background::BGScene*> Backgrounds;  // not owned
  HOMItemList SetAside{true, 100};
  bool KeywordsChanged = false;
  bool ManagedAssets = true;
  bool SortPending = false;
  bool DragLock = false;
  bool Quiet = false;
  int32_t Width = 0;
  int32_t Height = 0;
  float InvWidth = 0.0f;
  float InvHeight = 0.0f;
  float Aspect = 1.0f;
  Vec2 ScrollMin{0.0f, 0.0f};
  Vec2 ScrollMax{1.0f, 1.0f};
  bool Loading = false;
  bool CaptureAlpha = false;
  bool HoverDone = false;
  bool RefreshingItems = false;
};

}  // namespace hom
