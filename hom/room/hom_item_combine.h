// Combining two items, or using the held inventory item on a room item: the pair is looked
// up in the combination table, and a usable combination gives its result, plays its effect,
// removes what it consumes and runs its action.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMItem;
class HOMRoom;
class ItemInfo;

struct CombineRequest {
  // Bit of mode: no failure text (drops of dragged items).
  static constexpr int32_t kQuiet = 2;

  HOMRoom* room = nullptr;
  HOMItem* first = nullptr;   // a room item, or none for an inventory record
  HOMItem* second = nullptr;  // a room item, or none for an inventory record
  const ItemInfo* firstRecord = nullptr;
  const ItemInfo* secondRecord = nullptr;
  int32_t mode = 0;
};

// True when the two combined (or the held item was used). A pair without a usable
// combination plays the wrong sound and, unless quiet, shows the failure text for 4 seconds.
bool CombineItems(const CombineRequest& request);

// The combination rules of the minigame layer; while one is installed, CombineItems hands
// every request to it. Returns the handler in place before.
using CombineHandler = bool (*)(const CombineRequest& request);
CombineHandler SetCombineHandler(CombineHandler handler);
CombineHandler GetCombineHandler();

// Adds a combination's journal entry to the current profile's journal; the story layer
// installs it. Returns the adder in place before.
using CombineJournalAdder = void (*)(const std::string& entry);
CombineJournalAdder SetCombineJournalAdder(CombineJournalAdder adder);
CombineJournalAdder GetCombineJournalAdder();

}  // namespace hom
