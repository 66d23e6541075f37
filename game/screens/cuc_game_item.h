// Which room item starts which minigame, and whether a sub-game's room ("ho_slave") still
// holds an item that the running search wants, found by loading that room quietly from the
// room pool and giving it back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hom {
class HOMItem;
class HOMMinigameBase;
class HOMRoom;
class ItemInfo;

// The probe flag: set while a room is loaded only to be looked at.
extern bool g_RoomProbeLoad;

// A click and hint target carrying one room item.
class HOMGameItem {
 public:
  explicit HOMGameItem(HOMItem* roomItem) : item(roomItem) {}
  virtual ~HOMGameItem();
  HOMItem* item = nullptr;
};
}  // namespace hom

// Decides whether an item record is wanted; the context is the caller's.
using CucWantedItemTest = bool (*)(const hom::ItemInfo* record, void* context);

// OnUse texts this long or longer are refused.
constexpr size_t kMaxOnUseLength = 1024;

// The accepted sub-game types ("ho_slave").
const std::vector<std::string>& CucSubGameTypes();
bool GetMinigameStartedByItem(hom::HOMItem* item, std::string* name);
// The minigame named by an OnUse text, as GetMinigameStartedByItem reads it.
bool ParseMinigameStarter(const std::string& onUse, std::string* name);
hom::HOMItem* FindItemStartingMinigame(const std::string& name, hom::HOMRoom* room);
bool SubGameHasWantedItem(const std::string& name, CucWantedItemTest test, void* context);
int FindSubGameStarterItems(hom::HOMMinigameBase* minigame, std::vector<hom::HOMItem*>& out,
                            CucWantedItemTest test, void* context);
bool HasWantedItemInMinigameRoom(const std::string& name, hom::HOMRoom* room);
// False while a hidden-object search is open in the room and the item is neither listed nor a
// member of a listed group that it still looks for; true without an open search.
bool IsWantedByOpenSearch(hom::HOMItem* item, hom::HOMRoom* room);
