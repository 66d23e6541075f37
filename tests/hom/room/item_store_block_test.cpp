// The item-state block as bytes: sizes, text cuts, flag bytes and damaged blocks.
#include <gtest/gtest.h>

#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_save_bytes.h"

namespace {

using hom_test::Bytes;
using hom_test::FileOver;
using hom_test::ToBytes;

// Writes the store into a binary memory file, expects the write to succeed and returns the bytes
// written.
std::string WriteStore(hom::HOMItemStateStore& store) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  EXPECT_TRUE(store.Write(out));
  return ToBytes(out);
}

// The room and cursor are fixed, so only the key and the state text vary between records.
hom::ItemStateRecord MakeRecord(const std::string& key, const std::string& state = "") {
  hom::ItemStateRecord r;
  r.key = key;
  r.room = "hall";
  r.cursor = "hand";
  r.state = state;
  return r;
}

// One record laid out by hand: texts, flags, floats, then the state length and bytes.
Bytes RawRecord(const std::string& key, const std::string& flags, const std::string& state) {
  Bytes b;
  // Key, room and an empty cursor go into text fields. The other tests show each field is 250
  // bytes, so the six flags start at byte 750 of the record.
  b.Text(key).Text("hall").Text("");
  b.Raw(flags);
  // Three four-byte floats end the fixed part at 750 + 6 + 12 = 768, and a one-byte state length
  // follows at 768.
  b.F32(0.25f).F32(0.5f).F32(30.0f);
  b.U8(static_cast<uint8_t>(state.size()));
  b.Raw(state);
  return b;
}

TEST(ItemStoreBlockTest, EmptyStoreWritesEightBytes) {
  hom::HOMItemStateStore store;
  // An empty store writes only the header: four magic bytes and a zero record count.
  EXPECT_EQ(WriteStore(store), std::string("\x07\x53\x54\x49\0\0\0\0", 8));
}

TEST(ItemStoreBlockTest, StateTextSizesAndCuts) {
  const std::string e2 = "\xC3\xA9";  // two-byte character
  struct Case {
    std::string state;
    size_t recordBytes;
    std::string stored;
  };
  // A record without state text is 769 bytes. The writer stores the text plus a zero and puts that
  // size in the length byte, so "open" adds 5. The text is cut to fit 255 bytes with its zero, and
  // never inside a character: 253 + 2 + 1 = 256 is too many, so the character is dropped and 254
  // bytes remain.
  const Case cases[] = {
      {"", 769, ""},
      {"open", 774, "open"},
      {std::string(254, 's'), 769 + 255, std::string(254, 's')},
      {std::string(300, 's'), 769 + 255, std::string(254, 's')},
      // 253 bytes then a character that would end at byte 255: cut before it.
      {std::string(253, 's') + e2, 769 + 254, std::string(253, 's')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state.size());
    hom::HOMItemStateStore store;
    store.Insert(MakeRecord("hall_box", c.state));
    std::string bytes = WriteStore(store);
    ASSERT_EQ(bytes.size(), 8 + c.recordBytes);
    // The length byte follows the 8-byte header and the record's 768 fixed bytes.
    const uint8_t s = static_cast<uint8_t>(bytes[8 + 768]);
    EXPECT_EQ(s, c.stored.empty() ? 0u : c.stored.size() + 1);
    hom::HOMItemStateStore back;
    vfs::FileData f;
    FileOver(f, bytes);
    ASSERT_TRUE(back.Read(f));
    EXPECT_EQ(back.Find("hall_box")->state, c.stored);
    // Reading must use up exactly the bytes that were written.
    EXPECT_EQ(f.position, f.size);
  }
}

TEST(ItemStoreBlockTest, LongTextsAreCutInsideTheirFields) {
  const std::string e2 = "\xC3\xA9";
  struct Case {
    std::string key;
    std::string stored;
  };
  // The key field holds at most 249 bytes plus a zero. A 260-byte key is cut to 249, and a
  // two-byte character that would end at byte 250 is dropped, leaving 248.
  const Case cases[] = {
      {std::string(249, 'k'), std::string(249, 'k')},
      {std::string(260, 'k'), std::string(249, 'k')},
      {std::string(248, 'k') + e2, std::string(248, 'k')},
  };
  for (const Case& c : cases) {
    hom::HOMItemStateStore store;
    store.Insert(MakeRecord(c.key));
    std::string bytes = WriteStore(store);
    ASSERT_EQ(bytes.size(), 8u + 769u);
    EXPECT_EQ(bytes[8 + c.stored.size()], '\0');  // the zero stays inside the field
    // However long the key is, the room text starts at byte 250 of the record.
    EXPECT_EQ(bytes.substr(8 + 250, 4), std::string("hall"));
    vfs::FileData f;
    FileOver(f, bytes);
    hom::HOMItemStateStore back;
    ASSERT_TRUE(back.Read(f));
    ASSERT_NE(back.Find(c.stored), nullptr);
    EXPECT_EQ(back.Find(c.stored)->room, "hall");
  }
}

TEST(ItemStoreBlockTest, RoundTripKeepsEveryField) {
  hom::HOMItemStateStore store;
  hom::ItemStateRecord r = MakeRecord("Hall_Door", "open[shut]");
  r.x = 0.125f;
  r.y = -2.5f;
  r.rotation = 45.0f;
  r.flags[0] = r.flags[2] = r.flags[5] = true;
  store.Insert(r);
  store.Insert(MakeRecord("hall_box"));
  std::string bytes = WriteStore(store);
  hom::HOMItemStateStore back;
  vfs::FileData f;
  FileOver(f, bytes);
  ASSERT_TRUE(back.Read(f));
  EXPECT_EQ(back.Size(), 2u);
  // Lookup ignores case, yet the record keeps the key as it was written.
  const hom::ItemStateRecord* d = back.Find("HALL_DOOR");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->key, "Hall_Door");
  EXPECT_EQ(d->room, "hall");
  EXPECT_EQ(d->cursor, "hand");
  EXPECT_EQ(d->state, "open[shut]");
  EXPECT_FLOAT_EQ(d->x, 0.125f);
  EXPECT_FLOAT_EQ(d->y, -2.5f);
  EXPECT_FLOAT_EQ(d->rotation, 45.0f);
  const bool want[6] = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d->flags[i], want[i]) << i;
}

TEST(ItemStoreBlockTest, FlagBytesFromOneTo127AreSet) {
  const uint8_t values[] = {0, 1, 2, 127, 128, 255};
  std::string flags(reinterpret_cast<const char*>(values), 6);
  // The header, a count of one, then the hand-made record with the six test bytes as flags.
  std::string bytes = Bytes().U32(0x49545307).U32(1).Append(RawRecord("k", flags, "")).str();
  vfs::FileData f;
  FileOver(f, bytes);
  hom::HOMItemStateStore store;
  ASSERT_TRUE(store.Read(f));
  // Only the bytes from 1 to 127 read as set; 0, 128 and 255 do not.
  const bool want[6] = {false, true, true, true, false, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(store.Find("k")->flags[i], want[i]) << i;
}

TEST(ItemStoreBlockTest, TextsEndInTheirFields) {
  // A key field without a zero and a state without one: each text stops at its field's end.
  Bytes b;
  b.U32(0x49545307).U32(1);
  // The 250 'k' bytes fill the key field with no zero, yet the room is still read from the next
  // field.
  b.Raw(std::string(250, 'k')).Text("hall").Text("");
  b.Raw(std::string(6, '\0')).F32(0).F32(0).F32(0);
  // The state has length 3 and no zero after it, and it still reads as "abc".
  b.U8(3).Raw("abc");
  std::string bytes = b.str();
  vfs::FileData f;
  FileOver(f, bytes);
  hom::HOMItemStateStore store;
  ASSERT_TRUE(store.Read(f));
  const hom::ItemStateRecord* r = store.Find(std::string(250, 'k'));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->room, "hall");
  EXPECT_EQ(r->state, "abc");
}

TEST(ItemStoreBlockTest, DamagedBlocks) {
  const std::string flags(6, '\1');
  const std::string first = RawRecord("first", flags, "").str();
  // The second record's state has length 3, with a zero as its last byte.
  const std::string second = RawRecord("second", flags, std::string("on\0", 3)).str();
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    size_t records;
  };
  // A short header, the wrong magic or a missing count fail. A zero count, or 0xFFFFFFFF, reads as
  // an empty store. A record cut at 300 bytes (inside its texts) or at 770 (one byte past its
  // length byte) fails but keeps the first record. A repeated key leaves a single record. A huge
  // count with only one record present fails after keeping it.
  const Case cases[] = {
      {"three bytes", "\x07\x53\x54", false, 0},
      {"wrong magic", Bytes().U32(0x49545306).U32(0).str(), false, 0},
      {"no count", Bytes().U32(0x49545307).str(), false, 0},
      {"count 0", Bytes().U32(0x49545307).U32(0).str(), true, 0},
      {"negative count", Bytes().U32(0x49545307).U32(0xFFFFFFFF).str(), true, 0},
      {"cut in the second record",
       Bytes().U32(0x49545307).U32(2).Raw(first).Raw(second.substr(0, 300)).str(), false, 1},
      {"cut in the second state",
       Bytes().U32(0x49545307).U32(2).Raw(first).Raw(second.substr(0, 770)).str(), false, 1},
      {"a key twice", Bytes().U32(0x49545307).U32(2).Raw(first).Raw(first).str(), true, 1},
      {"huge count", Bytes().U32(0x49545307).U32(0x7FFFFFFF).Raw(first).str(), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.bytes;
    vfs::FileData f;
    FileOver(f, bytes);
    hom::HOMItemStateStore store;
    // The 'old' record shows whether the read replaced the store's contents.
    store.Insert(MakeRecord("old"));
    EXPECT_EQ(store.Read(f), c.ok);
    // Once the magic bytes are read the old contents are gone and only the records read remain;
    // otherwise 'old' stays as the only record.
    const bool magicRead = bytes.size() >= 4 && bytes.substr(0, 4) == "\x07\x53\x54\x49";
    EXPECT_EQ(store.Size(), magicRead ? c.records : 1u);
    if (c.records == 1) {
      EXPECT_NE(store.Find("first"), nullptr);
    }
  }
}

}  // namespace
