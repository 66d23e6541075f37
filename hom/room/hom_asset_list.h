// A developer aid: while the asset check is on, the rooms that load are looked over once
// each for item records, the inventory items their items hand out, and missing or misnamed
// files; the findings are kept as text entries tagged with a kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"

namespace hom {

class HOMItem;
class ItemInfo;
struct RoomInfo;

class HOMAssetList {
 public:
  static constexpr int32_t kMissingImage = 2;
  static constexpr int32_t kMissingCutscene = 3;
  static constexpr int32_t kNote = 4;
  static constexpr int32_t kMisnamedItem = 6;

  struct Entry {
    std::string text;
    int32_t kind = 0;
  };

  static HOMAssetList& Instance();

  void AddEntry(int32_t kind, const std::string& text);
  void Add(const std::string& text) { AddEntry(kNote, text); }
  // Once per room and run; always true.
  bool CollectRoomAssets(const RoomInfo* room, const std::vector<HOMItem*>& items);
  // Every entry to the log, one line each.
  void WriteToLog() const;

  const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries_; }
  const std::vector<std::string>& InventoryNames() const { return inventoryNames_; }
  bool HasRoom(const std::string& name) const { return rooms_.Contains(name); }
  bool HasItemRecord(const std::string& name) const { return itemRecords_.Contains(name); }
  // Tests put the list back as they found it.
  void Clear();

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::string text_;
  num::NamedSet<const ItemInfo*, num::Holding::kBorrowed> itemRecords_{true};
  num::NamedSet<const RoomInfo*, num::Holding::kBorrowed> rooms_{true};
  std::vector<std::string> inventoryNames_;
};

// The asset check: off at start; the developer menu turns it on.
bool& AssetCheckSwitch();

}  // namespace hom
