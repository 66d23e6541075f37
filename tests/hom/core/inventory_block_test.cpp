// The inventory's save block: its layout, names cut to the field, and damaged blocks.
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "hom_save_bytes.h"
#include "inventory_fixture.h"

namespace {

using hom_test::Bytes;
using hom_test::FileOver;
using hom_test::ToBytes;
using inventory_test::InventoryTest;
using inventory_test::Traits;

// Writes the block into a memory file opened for binary writing and hands back its bytes; a failed
// Save fails the test but still returns what was written.
std::string SaveBlock(hom::HOMInventory& inventory) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  EXPECT_TRUE(inventory.Save(out));
  return ToBytes(out);
}

TEST_F(InventoryTest, BlockLayoutAndRoundTrip) {
  Record("key", Traits(1));
  Record("coin", Traits(5, 1, true));
  inventory.Add("key", false, 1);
  inventory.Add("coin", true, 3);
  inventory.Find("key")->held = true;
  inventory.Find("coin")->uses = 2;
  inventory.Find("coin")->reserved = true;
  // In-flight pieces and the held mark are not stored.
  const std::string bytes = SaveBlock(inventory);
  // 8 bytes for magic and count, then 262 per entry: a 250-byte name field and three 32-bit
  // numbers, so 8 + 2 × 262 = 532.
  ASSERT_EQ(bytes.size(), 532u);
  // Each entry stores quantity, uses and reserved as 0 or 1, e.g. coin as 3, 2, 1.
  EXPECT_EQ(bytes, Bytes()
                       .U32(0x494E5601)
                       .U32(2)
                       .Text("key")
                       .U32(1)
                       .U32(0)
                       .U32(0)
                       .Text("coin")
                       .U32(3)
                       .U32(2)
                       .U32(1)
                       .str());
  // FileOver gets a mutable copy so bytes stays for the final comparison.
  std::string copy = bytes;
  vfs::FileData f;
  FileOver(f, copy);
  hom::HOMInventory back;
  ASSERT_TRUE(back.Load(f));
  ASSERT_EQ(back.GetEntryCount(), 2);
  EXPECT_EQ(back.GetEntry(0)->inFlight, 0);
  EXPECT_FALSE(back.GetEntry(0)->held);
  EXPECT_EQ(back.GetEntry(1)->quantity, 3);
  EXPECT_EQ(back.GetEntry(1)->uses, 2);
  EXPECT_TRUE(back.GetEntry(1)->reserved);
  // Saving the loaded inventory again gives the same bytes.
  EXPECT_EQ(SaveBlock(back), bytes);
}

TEST_F(InventoryTest, NamesAreCutToTheFieldAndUnknownOnesMarked) {
  // 248 bytes, then a two-byte character that would end past byte 249.
  const std::string longName = std::string(248, 'a') + "\xC3\xA9";
  // The field keeps at most 249 name bytes and a zero; the two-byte character would need bytes 249
  // and 250, so it is dropped whole rather than split.
  Record(longName, Traits(1));
  inventory.Add(longName, true, 1);
  // An entry without a record is saved under a marker name.
  inventory.AddEntry({nullptr, 4, 0, false});
  const std::string bytes = SaveBlock(inventory);
  ASSERT_EQ(bytes.size(), 8u + 2 * 262u);
  // The first name field starts after the 8-byte head and is padded with zeros.
  EXPECT_EQ(bytes.substr(8, 250), std::string(248, 'a') + std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(8 + 262, 14), std::string("_UNKNOWN_ITEM\0", 14));
  // A full field without a zero reads as 250 bytes and the next entry follows it.
  std::string full = Bytes()
                         .U32(0x494E5601)
                         .U32(2)
                         .Raw(std::string(250, 'b'))
                         .U32(1)
                         .U32(0)
                         .U32(0)
                         .Text("key")
                         .U32(1)
                         .U32(0)
                         .U32(0)
                         .str();
  // Both names must be in the item table for Load to accept the entries.
  Record(std::string(250, 'b'), Traits(1));
  Record("key", Traits(1));
  vfs::FileData f;
  FileOver(f, full);
  hom::HOMInventory back;
  ASSERT_TRUE(back.Load(f));
  ASSERT_EQ(back.GetEntryCount(), 2);
  // All 250 bytes become the name, with no terminator needed.
  EXPECT_EQ(back.GetEntry(0)->record->GetName().size(), 250u);
  EXPECT_EQ(back.GetEntry(1)->record->GetName(), "key");
}

// Each case loads into an inventory already holding one key entry, so whether that entry survives
// shows when Load clears it.
TEST_F(InventoryTest, DamagedBlocks) {
  Record("key", Traits(1));
  const std::string entry = Bytes().Text("key").U32(1).U32(0).U32(0).str();
  const std::string head = Bytes().U32(0x494E5601).str();
  // "cut number" keeps 256 bytes of the second entry: its 250-byte name, one full number and half
  // of the next.
  const struct {
    const char* what;
    std::string bytes;
    bool result;
    int entries;  // after the read; -1: the inventory kept its old entry
    bool atEnd;   // the read position reached the end
  } cases[] = {
      {"three bytes", std::string("\x01\x56\x4E", 3), false, -1, true},
      {"wrong magic", Bytes().U32(0x494E5602).U32(0).str(), false, -1, false},
      {"no count", head, false, 0, true},
      {"count 0", head + Bytes().U32(0).str(), true, 0, true},
      {"negative count", head + Bytes().U32(0xFFFFFFFF).str() + entry, true, 0, false},
      {"huge count", head + Bytes().U32(0x7FFFFFFF).str() + entry, false, 1, true},
      {"cut name", head + Bytes().U32(2).str() + entry + std::string(100, 'k'), false, 1, true},
      {"cut number", head + Bytes().U32(2).str() + entry + entry.substr(0, 256), false, 1, true},
      {"unknown item",
       head + Bytes().U32(2).str() + Bytes().Text("gone").U32(1).U32(0).U32(0).str() + entry, true,
       1, true},
  };
  // A failure before the magic matches keeps the old entry; after it the entries are gone even if
  // the count is missing, a negative count loads nothing and leaves the entry unread, a huge count
  // stops after the one entry the data holds, and an unknown name is skipped while reading goes
  // on.
  for (const auto& c : cases) {
    hom::HOMInventory inv;
    // The old entry points at the key record made above.
    inv.AddEntry({inventory_test::FakeItemLookup("key"), 1, 0, false});
    std::string bytes = c.bytes;
    vfs::FileData f;
    FileOver(f, bytes);
    EXPECT_EQ(inv.Load(f), c.result) << c.what;
    EXPECT_EQ(inv.GetEntryCount(), c.entries < 0 ? 1 : c.entries) << c.what;
    // Comparing position with size shows how far each read went.
    EXPECT_EQ(f.position == f.size, c.atEnd) << c.what;
  }
}

}  // namespace
