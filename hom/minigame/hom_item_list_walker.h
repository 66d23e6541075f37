// Turns a minigame's item list into room item names: applies the entry flags the caller asks
// for, the round filter, numbered series and group expansion, and calls a function per name.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMMinigameBase;
class ItemListEntry;
struct ItemListInfo;

enum ItemListWalkFlags : uint32_t {
  kWalkGroups = 1,          // group entries are visited
  kWalkExternal = 2,        // external entries are visited
  kWalkPassAlong = 4,       // no effect here
  kWalkExpandGroups = 8,    // group entries yield the room items of the group
  kWalkRoundFilter = 16,    // the minigame's IsRoundInRange filters entries
  kWalkAnyGroupName = 32,   // any of an item's group names counts, not only its first
};

using ItemListCallback = void (*)(const std::string& name, const ItemListEntry* entry,
                                  void* user);

void ForEachItemListEntry(HOMMinigameBase* minigame, const ItemListInfo* list,
                          ItemListCallback callback, void* user, uint32_t flags);

}  // namespace hom
