// The player's inventory of one sub-game: its entries in the order of first addition, and
// the block they are saved in. The bar display and the adding and using rules join later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

namespace hom {

class ItemRecordView;

struct HOMInventoryEntry {
  const ItemRecordView* record = nullptr;
  int32_t quantity = 0;
  int32_t uses = 0;
  bool reserved = false;
};

// The item table's record of a name, or none; installed by the data tables.
using InventoryItemLookup = const ItemRecordView* (*)(const std::string& name);
InventoryItemLookup SetInventoryItemLookup(InventoryItemLookup lookup);

class HOMInventory {
 public:
  static constexpr uint32_t kMagic = 0x494E5601;
  static constexpr uint32_t kEntryBytes = 262;

  HOMInventory() = default;
  virtual ~HOMInventory();
  HOMInventory(const HOMInventory&) = delete;
  HOMInventory& operator=(const HOMInventory&) = delete;

  virtual void Clear(bool destroySlots);
  virtual bool Save(util::AbstractFile& file);
  // Entries whose item the item table no longer has are dropped.
  virtual bool Load(vfs::FileData& file);

  // The entry's record must outlive the inventory (item-table records do).
  void AddEntry(const HOMInventoryEntry& entry);
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  const HOMInventoryEntry* GetEntry(int index) const;

 private:
  std::vector<std::unique_ptr<HOMInventoryEntry>> entries_;
};

}  // namespace hom
