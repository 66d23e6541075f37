// A hidden-object scene: a scrolling view holding its background layers and objects as items
// in one ordered list, with a set-aside list for deleted items, the action lists and room
// effects that run in it, an optional layout and its ambient sounds. Loading reads the room
// record, the room script named by it and the layout; the update keeps the list sorted, runs
// actions and effects and finds the hovered item; drawing paints the list back to front.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scrolling.h"
#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/core/hom_records.h"
#include "hom/room/hom_action.h"

namespace LuaPlus {
class LuaState;
}
namespace background {
class BGScene;
}
namespace input {
struct KeyRecord;
struct ButtonRecord;
}  // namespace input

namespace part2d {
class PartEditor;
}  // namespace part2d

namespace hom {

class HOMItem;
class HOMItemTransition;
class HOMLayout;
class ItemInfo;
class HOMRoom;
struct RoomInfo;
struct ItemListInfo;
struct CombinationInfo;
struct AmbientSFXInfo;

// An ordered list of items that may own them. Additions and removals made while the list is
// walked wait for the end of the walk, so items may add or remove items during an update.
// Walks may nest (an item that draws the room from its own update): only the end of the
// outermost walk applies the waiting changes.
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
  void BeginIteration() { ++depth_; }
  // Applies the queued additions, then the queued removals, once the outermost walk ends.
  void EndIteration();
  // Searched from the last entry back.
  bool Contains(const HOMItem* item, size_t* index = nullptr) const;
  // Deletes the items when the list owns them, then empties it.
  void Clear();
  // The first item whose hit test takes the point: from the back (topmost) for a negative
  // direction, else from the front. None while disabled.
  HOMItem* FindAtPoint(const Vec2& point, int32_t direction) const;
  // As FindAtPoint, only items of the class (an inactive class-0 item counts as class 1).
  HOMItem* FindAt(const Vec2& point, int32_t itemClass, int32_t direction) const;
  // The last item of the name (letter case aside), or none.
  HOMItem* FindByName(const std::string& name) const;
  // Moves the items flagged deleted to the target, last first, without deleting them.
  void MoveDeletedTo(HOMItemList& target, void (*callback)(HOMItem*, void*) = nullptr,
                     void* word = nullptr);
  // Appends every item to the target in order; with release this list ends empty.
  void MoveAllTo(HOMItemList& target, bool release);

  size_t Size() const { return list_.size(); }
  HOMItem* Get(size_t i) const { return list_[i]; }
  const std::vector<HOMItem*>& Items() const { return list_; }
  std::vector<HOMItem*>& MutableItems() { return list_; }
  bool OwnsItems() const { return ownsItems_; }
  bool IsIterating() const { return depth_ > 0; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  size_t PendingCount() const { return pendingAdds_.size() + pendingRemovals_.size(); }

 private:
  std::vector<HOMItem*> list_;
  std::vector<HOMItem*> pendingAdds_;
  std::vector<std::pair<HOMItem*, bool>> pendingRemovals_;
  bool ownsItems_;
  bool enabled_ = true;
  int32_t depth_ = 0;
};

// A full-room visual layer running in one room until it reports itself finished.
class HOMRoomFx {
 public:
  explicit HOMRoomFx(HOMRoom* room) : Room(room) {}
  virtual ~HOMRoomFx() = default;
  HOMRoomFx(const HOMRoomFx&) = delete;
  HOMRoomFx& operator=(const HOMRoomFx&) = delete;

  // An effect that cannot run leaves Finished set.
  virtual void Start() = 0;
  virtual void OnRemoved() {}
  virtual void Stop() { Finished = true; }
  virtual void Update(float dt) = 0;
  virtual void Render(const Vec2& offset, float zoom) = 0;
  // Whether effects started before this one still update and draw.
  virtual bool ShowsOlderEffects() { return true; }
  virtual bool NeedsRoomDrawn() { return true; }
  // Whether the room's own update (scroll, items, actions, inventory) stops meanwhile.
  virtual bool FreezesRoom() { return false; }
  virtual void* GetEffectObject() { return nullptr; }

  HOMRoom* Room;
  std::string Type;
  std::string Params;
  bool Enabled = true;
  bool Finished = false;
};

// The registry of room effects by type name (letter case aside), made with the eight kinds.
class HOMRoomFxFactory {
 public:
  using Creator = std::unique_ptr<HOMRoomFx> (*)(HOMRoom* room);
  static HOMRoomFxFactory& Instance();
  HOMRoomFxFactory();

  void Register(const std::string& name, Creator creator, bool replace);
  void Clear() { creators_.clear(); }
  const std::map<uint32_t, Creator>& Creators() const { return creators_; }
  void SetCreators(const std::map<uint32_t, Creator>& creators) { creators_ = creators; }
  // "TYPE" or "TYPE[PARAMS]"; none for an empty request or an unknown type. Not started.
  std::unique_ptr<HOMRoomFx> Create(const std::string& request, HOMRoom* room) const;

 private:
  std::map<uint32_t, Creator> creators_;
};

// The room script a load of the named room would fail on (its path), or empty when the
// script runs or the name is no room record. Runs the script through the state cache, so
// the load that follows takes the same state.
std::string RoomScriptFault(const std::string& roomName);

class HOMRoom : public math::Scrolling, public SoundRoomView {
 public:
  HOMRoom();
  // Unloads: deletes the items of both lists, the layout, actions and effects.
  ~HOMRoom() override;
  HOMRoom(const HOMRoom&) = delete;
  HOMRoom& operator=(const HOMRoom&) = delete;

  // Answered from the record; the defaults without one.
  bool CanScroll() override;
  bool CanMouseScroll() override;
  float GetScrollThreshold() override;
  float GetScrollSpeed() override;
  void GetScrollBounds(Vec2& lower, Vec2& upper) override;

  // What the sound events read of the room.
  bool HasRoomRecord() const override { return Info != nullptr; }
  const std::string& GetRecordName() const override;
  bool DisablesGenericSound() const override;
  int GetItemCount() const override { return static_cast<int>(Items.Size()); }
  const SoundItemView* GetItem(int index) const override;

  // Life cycle.
  virtual void Unload();
  virtual void Deactivate();
  virtual bool Load(std::string name);
  virtual void Reset();
  virtual void RefreshLocalizedLayers();
  virtual void Update(float dt);
  virtual void Draw(const Vec2& offset, float scale);
  virtual void DrawEditorOverlay(const Vec2& offset, float scale);
  virtual void DrawDebug(const Vec2& offset, float scale);
  // A developer editor is open over the room.
  virtual bool IsEditing();
  virtual void OnKeyDown(const input::KeyRecord& key);
  // A key held down (every frame): to an open puzzle or keyframe editor, else to the
  // selected background scene.
  virtual void OnKeyUp(const input::KeyRecord& key);
  virtual void ShowTooltip(const std::string& text, float seconds, int32_t word);
  virtual bool IsTooltipShown() { return false; }
  // The room's hint test for one item; every item may be hinted in the framework room.
  virtual bool CanHintItem(HOMItem* item);
  // Whether the item combines with the named item: a combination exists and its
  // prerequisite keywords are held. The word is not used.
  virtual bool CanCombine(HOMItem* item, const std::string& otherName, int32_t word);
  // Ends the running effects of a name that belong to an item.
  virtual void StopItemEffects(const std::string& effectName, HOMItem* item, int32_t word);
  // Plays an item's sparkle effect.
  virtual void ShowSparkleFX(HOMItem* item);
  // The tooltip of a hovered item or inventory record (none: no tooltip).
  virtual void ShowItemTooltip(const ItemRecordView* record, HOMItem* item);
  virtual void SetExcludedItems(const std::string& listName);
  virtual bool IsExcluded(const std::string& itemName);
  virtual std::string GetCombineFailedText() { return "DEFAULT_COMBINE_FAILED"; }
  // A room may veto a combination, or the refusal of a pair, that involves a single room
  // item; false vetoes. The framework room allows both.
  virtual bool AllowsCombination(HOMItem* /*item*/, const CombinationInfo* /*combination*/) {
    return true;
  }
  virtual bool AllowsRefusal(HOMItem* /*item*/, const CombinationInfo* /*combination*/) {
    return true;
  }
  virtual std::string GetNeedCompleteSetText() { return "NEED_COMPLETE_SET"; }
  virtual std::string GetContinueText() { return "CLICK_TO_CONTINUE"; }
  virtual void OnTransitionEnd() {}
  virtual void OnTransitionStart() {}

  // Clicks act on the release of a button: over the room it clicks the item under the
  // cursor, over the user interface (the inventory bar) it takes, combines or returns.
  virtual void OnButtonRelease(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnButtonReleaseOverUI(const input::ButtonRecord& button, const Vec2& position);
  // The developer's editors take the pointer: the selected background scene's editor (while
  // the developer switch is on) and the particle editor (while open; it alone gets held
  // buttons). A left press goes on to the puzzle items of the room the pointer is over.
  virtual void OnButtonPress(const input::ButtonRecord& button, const Vec2& position);
  // A press on the user interface: an inventory entry pressed with the left button may be
  // dragged out of the bar and dropped on the room, where it is used as a click would use it.
  virtual void OnButtonPressOverUI(const input::ButtonRecord& button, const Vec2& position);
  // A left press past the interface: the puzzle items of the room the pointer is over (a
  // minigame's room drawn over this one first) take it. Also while an overlay over the room
  // has its input (a search whose clicks reach the room on release).
  void OfferPressToPuzzles(const Vec2& position);
  // A click at the point is a miss: nothing takes it, neither the interface, nor a minigame's
  // room drawn over this one, nor an item of the room (puzzle items aside: they hear every
  // click that reaches the room), nor the room itself (an item held on the cursor goes back).
  bool IsMissAt(const Vec2& position);
  virtual void OnButtonHeld(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnPointerMove(const Vec2& from, const Vec2& to);
  virtual void OnWheel(int step, const Vec2& position);
  virtual void OnClick(const Vec2& position, bool secondary);
  virtual void OnRelease(const Vec2& position, bool secondary);
  // True when the held record was used on the target or combined with it.
  virtual bool UseHeldItemOn(HOMItem* target, const ItemInfo* held, bool clickThrough);
  // Uses a dragged item on the item under the cursor.
  virtual void DropItemOnTarget(HOMItem* item);
  // Uses the record dragged out of the inventory bar on the item under the position, as a
  // click with it held would; whatever is not used up goes back to the bar.
  virtual void DropBarItemOnTarget(const ItemInfo* record, const Vec2& position);
  // Once a frame: the pressed entry follows the pointer once it has left the press. Also
  // while an overlay over the room has the room's input.
  void UpdateBarDrag();
  // A release after a left press on a bar entry. True when it ends a drag of the entry: let
  // go away from the press (or with the entry riding on the pointer) and off the interface.
  // *taken is then the entry, now on the cursor (a quick drag takes it here), or null when it
  // could not be taken. The drag is over either way.
  bool EndBarDrag(const input::ButtonRecord& button, const Vec2& position,
                  const ItemInfo** taken);
  // After the drop was answered as a click: what was not used up goes back to its slot.
  void ReturnBarDrag(const ItemInfo* record);
  // A bar entry is pressed and its drag not yet let go.
  bool IsBarDragging() const { return BarDragRecord != nullptr; }
  // The drag lost the pointer to someone else (a popup over the room): it ends here, and an
  // entry riding on the pointer goes back to its slot.
  void CancelBarDrag();
  void StartItemTransition(HOMItem* item, const std::string& transition);
  // Flies pieces of the record towards the inventory; the transition, or none when none
  // started.
  HOMItemTransition* StartItemTransitionEx(const ItemInfo* record, const std::string& transition,
                                           int32_t count);

  // Hints, sparkles and messages.
  virtual bool ShowHint(int32_t word);
  virtual void ShowHintFX(HOMItem* item, int32_t word);
  virtual void ShowHintFXList(const std::vector<HOMItem*>& items);
  virtual std::string GetHintText(const std::string& name);
  virtual void ShowHintText(const std::string& name, float duration, int32_t word, int32_t mode);
  virtual void SparkleRandomItem();
  virtual bool CanSparkle(HOMItem* item);
  virtual void ShowFoundMessage(const std::string& itemName);
  virtual void ShowPopup(const std::string& title, const std::string& body,
                         const std::string& image);
  virtual void DumpDebug();
  // The last step of Load.
  virtual void OnLoaded();
  virtual void OnScriptLoaded(LuaPlus::LuaState* state);

  // Reads the size and the layers of a room script that ran in the state: one item per layer.
  void ReadRoomScript(LuaPlus::LuaState* state);

  // Runs an action list now, or with defer at the next update with time passing. The
  // context names an item of the room that the actions act on.
  void RunActions(const std::string& list, bool defer, const std::string& contextItem);
  // Starts a room effect of a request text; none when it cannot be made or run.
  HOMRoomFx* StartRoomEffect(const std::string& request);
  HOMRoomFx* FindRoomEffect(const std::string& type, void* object) const;
  void StopRoomEffect(const std::string& type, bool graceful);
  void StopRoomEffectByObject(void* object, bool graceful);
  // With blockingOnly: a blocking action or a blocking item transition runs. Otherwise any
  // action, queued list or item transition.
  bool IsBusy(bool blockingOnly);
  // An "effect" item at a point (screen fractions), or none when the effect cannot be made.
  HOMItem* CreateEffectAt(const std::string& name, const Vec2& position, const Vec2& size,
                          int32_t layer, HOMItem* followed, HOMItem* target);
  // An "effect" item over the item, layerOffset layers in front of it.
  HOMItem* CreateEffectOnItem(const std::string& name, HOMItem* item, HOMItem* followed,
                              int32_t layerOffset);
  // Item queries: counts, appending the items to out when given.
  int32_t GetItemsInGroup(const std::string& group, std::vector<HOMItem*>* out, bool shownOnly,
                          bool firstOnly);
  int32_t PickRandomItemsInGroup(const std::string& group, std::vector<HOMItem*>& out,
                                 int32_t wanted, bool shownOnly, bool firstOnly);
  int32_t CountItemsGiving(const std::string& itemName, std::vector<HOMItem*>* out,
                           bool shownOnly);
  int32_t GetItemsOfType(const std::string& type, std::vector<HOMItem*>* out, bool shownOnly);

  void LoadLayout(const std::string& name);
  void ClearLayout(bool removeItems);
  void StartAmbience(bool loops);
  void StopAmbience(bool stopSounds);
  void SetSubRoom(HOMRoom* room);
  std::string GetName() const { return Name; }
  // The room's record allows scrolling (false without a record).
  bool IsScrollEnabled() { return CanScroll(); }
  void ComputeScrollBounds();
  // With now the list is sorted by descending layer at once, else before the next update.
  void SortItems(bool now);
  // Runs the keyword refresh of every item when the keywords changed.
  void RefreshKeywords();
  // The item of the name in the room, or none.
  HOMItem* FindItem(const std::string& name) const { return Items.FindByName(name); }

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
  const ItemListInfo* ExcludedItems = nullptr;
  uint32_t SelectedBackground = 0;
  std::vector<background::BGScene*> Backgrounds;  // not owned
  part2d::PartEditor* ParticleEditor = nullptr;   // owned; F3 opens and closes it
  HOMItemList SetAside{true, 100};
  bool KeywordsChanged = false;
  bool ManagedAssets = true;
  bool SortPending = false;
  // Set while the framework game state draws the room into a picture (a transition's
  // snapshot) rather than on screen.
  bool DrawingSnapshot = false;
  bool DragLock = false;
  // The inventory entry's record pressed in the bar and not yet let go, with where the press
  // was; none otherwise.
  const ItemInfo* BarDragRecord = nullptr;
  Vec2 BarDragStart{0.0f, 0.0f};
  bool Quiet = false;
  std::map<std::string, std::string> LastHinted;
  math::Counter AmbientTimer{0.0f, -1.0f};
  const AmbientSFXInfo* Ambient = nullptr;
  math::Counter FootstepTimer{0.5f, 0.5f};
  int32_t FootstepsPlayed = 0;
  bool AmbienceStopped = false;
  float TooltipTime = 4.0f;
  HOMActionList Actions;
  std::vector<std::pair<std::string, std::string>> QueuedActions;
  std::vector<std::unique_ptr<HOMRoomFx>> Effects;  // newest last
  int32_t Width = 0;
  int32_t Height = 0;
  float InvWidth = 0.0f;
  float InvHeight = 0.0f;
  float Aspect = 1.0f;
  Vec2 ScrollMin{0.0f, 0.0f};
  Vec2 ScrollMax{1.0f, 1.0f};
  bool Loading = false;
  bool CaptureAlpha = false;
  // Developer debug texts of what runs in the room (the game state's debug view sets it).
  bool Debug = false;
  bool HoverDone = false;
  bool RefreshingItems = false;

 protected:
  // The hover step of the update.
  virtual void UpdateHover();
  void DrawItemList(const Vec2& origin, float scale);
  void UpdateEffects(float dt, bool& roomRuns);
  void UpdateAmbientSounds(float dt);

 private:
  static void OnKeywordsChanged(void* object, const std::string& text, uint32_t user);
  static void OnItemDestroyed(HOMItem* item, void* user);
  void DeleteEffects();
  bool listening_ = false;
};

}  // namespace hom
