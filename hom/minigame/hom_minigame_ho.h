// The hidden-object minigame ("ho_normal"): the player searches the minigame's room for the
// entries of a list and clicks them. An entry is one item or a group (find a number of the
// items of one group); found items leave the room through the found-item transition, the
// list panel shows what is left, and the game is won when every entry is complete. The list
// comes from the item-list table named by the minigame's record. The subset, slave and pair
// variants and the game's own hidden-object games derive from this class and replace single
// steps through its virtual operations.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMItemTransition;
class ItemListEntry;
struct GroupInfo;

class HOMMinigameHO : public HOMMinigameBase {
 public:
  struct ItemEntry {
    HOMItem* item = nullptr;  // none for an external entry
    const ItemInfo* info = nullptr;
    bool found = false;
  };
  struct GroupEntry {
    const GroupInfo* group = nullptr;
    int32_t found = 0;
    int32_t required = 0;
    int32_t total = 0;
    // Empty: any room item of the group counts.
    std::vector<HOMItem*> members;
    bool IsComplete() const { return found >= required; }
  };
  // An item-list line with the name it is listed under.
  using NamedLine = std::pair<std::string, const ItemListEntry*>;
  // A hint candidate and the name the panel is told.
  using HintCandidate = std::pair<HOMItem*, std::string>;

  explicit HOMMinigameHO(HOMRoom* room);
  ~HOMMinigameHO() override;

  void LoadData(const MinigameInfo* record) override;
  void LoadParams() override;
  void Begin() override;
  void End() override;
  bool IsWon() override;
  bool IsAllFound() override;
  void SetupItems() override;
  void AutoSolve() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t value) override;
  void RequestClose() override;
  bool OnKey(const input::KeyRecord& key) override;
  void AddDeveloperMenu() override;

  virtual void SetItems(const std::vector<HOMItem*>& items);
  virtual void AddExternalItems(const std::vector<NamedLine>& lines);
  virtual void AddGroups(const std::vector<NamedLine>& lines);
  virtual void AddExternalGroups(const std::vector<NamedLine>& lines);
  virtual bool IsItemListed(HOMItem* item, bool skipFound);
  virtual bool IsItemInListedGroup(HOMItem* item, bool skipComplete);
  virtual void SetUp();
  // The number of list records just built; nothing here.
  virtual void OnListBuilt(int32_t /*count*/) {}
  virtual void RestoreItem(HOMItem* item);
  virtual void FoundItem(HOMItem* item, const GroupInfo* group);
  // The item animation's TakeItem, then FoundItem.
  void TakeFoundItem(HOMItem* item, const GroupInfo* group);
  virtual bool IsItemUsable(HOMItem* item);
  virtual bool CanBeFound(HOMItem* item);
  virtual bool ShowsEntry(const ItemEntry* /*item*/, const GroupEntry* /*group*/) { return true; }
  virtual bool WantsDefaultEndDelay() { return false; }
  virtual bool NamesWrongItem() { return false; }
  virtual bool HidesAllUnused() { return false; }
  virtual std::string GetFoundTransition() { return foundTransition; }
  // Called once before the difficulty pick; subclasses may change any set, the count or the
  // reward.
  virtual void AdjustSetUp(std::vector<HOMItem*>& /*pool*/, std::vector<HOMItem*>& /*statics*/,
                           std::vector<NamedLine>& /*externalItems*/,
                           std::vector<NamedLine>& /*groups*/,
                           std::vector<NamedLine>& /*externalGroups*/, int32_t& /*remaining*/,
                           HOMItem*& /*reward*/) {}
  virtual void OnFoundTransition(HOMItemTransition* /*transition*/) {}
  virtual void FilterHintCandidates(std::vector<HintCandidate>& /*candidates*/) {}
  // The holder's notice that the player used the held item on an item and the game took
  // nothing; the framework lets the click go on to the room.
  virtual void OnHeldItemUnused() {}
  // Developer aid: brings back and marks the listed items (every item of the list with all).
  virtual void Reveal(bool everything);

  // The family's hint: with an out reference the hinted item is handed back for the caller
  // to show; without one the room plays its hint effect on it. 0 none, 2 given.
  virtual int32_t HintItem(HOMItem** out);
  // Whether the item stands for the entry (same item or same record) or belongs to the group.
  bool MatchesEntry(const ItemEntry& entry, const HOMItem* item) const;
  bool MatchesGroup(const GroupEntry& entry, const HOMItem* item) const;
  // The accepting test of the panel, when there is one.
  bool PanelAccepts(const void* record);
  void ClearEntries();

  std::vector<ItemEntry*> items;    // owned
  std::vector<GroupEntry*> groups;  // owned
  int32_t reserved = 0;
  int32_t externalCount = 0;
  int32_t groupLineCount = 0;
  int32_t groupCount = 0;
  std::string foundTransition;
  bool animTakesFound_ = false;
  bool alwaysReset = false;
  bool multigroup = false;
  bool randomExternal = false;

 private:
  static void OnStoreChanged(void* object, const std::string& text, uint32_t user);
  static void RevealItemsFromMenu(uintptr_t minigame, uintptr_t);
  static void RevealEverythingFromMenu(uintptr_t minigame, uintptr_t);
  void ResetEntries();
  void HideUnused(bool resetting);
  void RevealItem(HOMItem* item);
  // The room's things its item list names: its lines' items, their variations and the
  // members of its groups.
  std::vector<HOMItem*> ListedRoomItems() const;
};

// The creator of "ho_normal", which the minigame type registry is built with.
HOMMinigameBase* CreateHOMinigame(HOMRoom* room);

}  // namespace hom
