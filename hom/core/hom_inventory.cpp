#include "hom/core/hom_inventory.h"

#include "core/file.h"
#include "core/file_system.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"

namespace hom {

namespace {
InventoryItemLookup g_homInventoryItemLookup = nullptr;
}  // namespace

InventoryItemLookup SetInventoryItemLookup(InventoryItemLookup lookup) {
  InventoryItemLookup old = g_homInventoryItemLookup;
  g_homInventoryItemLookup = lookup;
  return old;
}

HOMInventory::~HOMInventory() = default;

void HOMInventory::Clear(bool) {
  entries_.clear();
}

void HOMInventory::AddEntry(const HOMInventoryEntry& entry) {
  entries_.push_back(std::make_unique<HOMInventoryEntry>(entry));
}

const HOMInventoryEntry* HOMInventory::GetEntry(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

bool HOMInventory::Save(util::AbstractFile& file) {
  if (!WriteSaveU32(file, kMagic)) return false;
  if (!WriteSaveU32(file, static_cast<uint32_t>(entries_.size()))) return false;
  for (const auto& e : entries_) {
    const std::string name = e->record ? e->record->GetName() : std::string("_UNKNOWN_ITEM");
    if (!WriteSaveText(file, name) || !WriteSaveI32(file, e->quantity) ||
        !WriteSaveI32(file, e->uses) || !WriteSaveU32(file, e->reserved ? 1u : 0u)) {
      return false;
    }
  }
  return true;
}

bool HOMInventory::Load(vfs::FileData& file) {
  uint32_t magic = 0;
  if (!ReadSaveU32(file, magic) || magic != kMagic) return false;
  Clear(false);
  int32_t count = 0;
  if (!ReadSaveI32(file, count)) return false;
  if (count < 1) return true;
  if (!SaveCountFits(file, count, kEntryBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    int32_t quantity = 0;
    int32_t uses = 0;
    uint32_t reserved = 0;
    if (!ReadSaveText(file, name) || !ReadSaveI32(file, quantity) || !ReadSaveI32(file, uses) ||
        !ReadSaveU32(file, reserved)) {
      return false;
    }
    const ItemRecordView* record =
        g_homInventoryItemLookup ? g_homInventoryItemLookup(name) : nullptr;
    if (!record) continue;
    AddEntry(HOMInventoryEntry{record, quantity, uses, static_cast<int32_t>(reserved) > 0});
  }
  return true;
}

}  // namespace hom
