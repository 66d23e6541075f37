// Arbitrary bytes as an inventory block. A block that loads must save, and what it saves
// must load again to the same bytes; a failed load never leaves more entries than whole
// entry records in the input.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "doubles/fake_content.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_records.h"

namespace inventory_block_fuzz {

namespace {

// Item view with a fixed name and no groups; the two lookup records below are built from it.
class InvFuzzItem : public hom::ItemRecordView {
 public:
  explicit InvFuzzItem(std::string name) : name_(std::move(name)) {}
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_;
};

// Only "key" and "coin" resolve; any other name in a block gets null.
const hom::ItemRecordView* InvFuzzFind(const std::string& name) {
  static InvFuzzItem key("key");
  static InvFuzzItem coin("coin");
  if (name == "key") return &key;
  if (name == "coin") return &coin;
  return nullptr;
}

// "coin" stacks as a multi-item capped at 5; "key" keeps the default traits.
hom::InventoryItemTraits InvFuzzTraits(const hom::ItemRecordView* record) {
  hom::InventoryItemTraits traits;
  if (record->GetName() == "coin") {
    traits.maxQuantity = 5;
    traits.isMultiItem = true;
  }
  return traits;
}

// Even a failed load must leave the read position at or before the end of the input.
bool InvFuzzLoad(hom::HOMInventory& inventory, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool ok = inventory.Load(file);
  if (file.position > file.size) std::abort();
  return ok;
}

std::string InvFuzzSave(hom::HOMInventory& inventory) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  if (!inventory.Save(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

// Runs once: logs off, then fake content with the item lookup and traits; the content is never
// freed, so both functions stay installed for every input.
VANTOR_FUZZ_TARGET(inventory_block_fuzz)(const uint8_t* data, size_t size) {
  static bool ready = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    static auto* content = new test_doubles::FakeContent();
    content->findItem = &InvFuzzFind;
    content->traits = &InvFuzzTraits;
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  hom::HOMInventory inventory;
  const bool loaded = InvFuzzLoad(inventory, data, size);
  // Checked before the load result, so a half-read block is bound too: each entry kept must have
  // had kEntryBytes of input behind it.
  if (static_cast<size_t>(inventory.GetEntryCount()) * hom::HOMInventory::kEntryBytes > size)
    std::abort();
  if (!loaded) return 0;
  // The rules run over whatever was loaded.
  inventory.Add("coin", false, 1);
  inventory.RemoveTemporarily("key", false);
  inventory.Remove("coin", false);
  const std::string first = InvFuzzSave(inventory);
  // A fresh inventory, so the reload starts empty; its save must equal the first exactly, with no
  // settling pass between them.
  hom::HOMInventory again;
  if (!InvFuzzLoad(again, reinterpret_cast<const uint8_t*>(first.data()), first.size()))
    std::abort();
  if (InvFuzzSave(again) != first) std::abort();
  return 0;
}

}  // namespace inventory_block_fuzz
