// The little-endian byte reader and writer: field order, byte order, and reads and writes
// that would pass the end of their buffer.
#include "platform/kernel/byte_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

namespace {

// A heap block of exactly the given bytes: under AddressSanitizer any read or write one
// byte beyond it stops the test.
std::unique_ptr<uint8_t[]> Exact(std::initializer_list<uint8_t> bytes) {
  auto block = std::make_unique<uint8_t[]>(bytes.size());
  size_t i = 0;
  for (uint8_t b : bytes) block[i++] = b;
  return block;
}

}  // namespace

TEST(ByteReaderTest, ReadsFieldsInOrderLittleEndian) {
  auto data = Exact({0x7F,                    // U8
                     0x34, 0x12,              // U16 0x1234
                     0x78, 0x56, 0x34, 0x12,  // U32 0x12345678
                     0xFE, 0xFF,              // I16 -2
                     0xFF, 0xFF, 0xFF, 0x80,  // I32 0x80FFFFFF
                     0x00, 0x00, 0x80, 0x3F,  // F32 1.0
                     'a', 'b', 'c'});
  platform::ByteReader in(data.get(), 20);
  EXPECT_EQ(in.Size(), 20u);
  EXPECT_EQ(in.U8(), 0x7F);
  EXPECT_EQ(in.U16(), 0x1234);
  EXPECT_EQ(in.U32(), 0x12345678u);
  EXPECT_EQ(in.I16(), -2);
  EXPECT_EQ(in.I32(), static_cast<int32_t>(0x80FFFFFFu));
  EXPECT_EQ(in.F32(), 1.0f);
  EXPECT_EQ(in.Position(), 17u);
  EXPECT_EQ(in.Remaining(), 3u);
  char text[3] = {};
  EXPECT_TRUE(in.Bytes(text, 3));
  EXPECT_EQ(std::string(text, 3), "abc");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Failed());
}

TEST(ByteReaderTest, ReadPastTheEndFailsForGoodAndGivesZeros) {
  auto data = Exact({0x01, 0x02, 0x03});
  platform::ByteReader in(data.get(), 3);
  EXPECT_EQ(in.U16(), 0x0201);
  // One byte is left: a U32 would reach three bytes past the block.
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 2u);
  // The flag stays: even the byte that is there reads as zero now.
  EXPECT_EQ(in.U8(), 0);
  EXPECT_EQ(in.I32(), 0);
  EXPECT_EQ(in.F32(), 0.0f);
  uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_FALSE(in.Bytes(out, sizeof(out)));
  for (uint8_t b : out) EXPECT_EQ(b, 0);
  EXPECT_FALSE(in.Skip(0));
  EXPECT_FALSE(in.Seek(0));
  EXPECT_TRUE(in.Failed());
}

TEST(ByteReaderTest, EveryReadStopsAtTheExactEnd) {
  // Each width, started one byte short of what it needs, fails without reading.
  for (size_t width : {2u, 4u}) {
    for (size_t size = 0; size < width; ++size) {
      auto data = std::make_unique<uint8_t[]>(size ? size : 1);
      for (size_t i = 0; i < size; ++i) data[i] = 0xFF;
      platform::ByteReader in(data.get(), size);
      const uint32_t v = width == 2 ? in.U16() : in.U32();
      EXPECT_EQ(v, 0u) << width << " " << size;
      EXPECT_TRUE(in.Failed());
    }
  }
  platform::ByteReader empty(nullptr, 100);  // no data reads as no bytes
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(empty.U8(), 0);
  EXPECT_TRUE(empty.Failed());
}

TEST(ByteReaderTest, SkipAndSeekStayInsideTheBuffer) {
  auto data = Exact({1, 2, 3, 4, 5, 6});
  platform::ByteReader in(data.get(), 6);
  EXPECT_TRUE(in.Skip(0));
  EXPECT_TRUE(in.Skip(4));
  EXPECT_EQ(in.U8(), 5);
  EXPECT_TRUE(in.Seek(1));
  EXPECT_EQ(in.U8(), 2);
  EXPECT_TRUE(in.Seek(6));  // the end itself
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Failed());
  EXPECT_TRUE(in.Seek(0));
  // A skip that wraps around size_t is still refused.
  EXPECT_FALSE(in.Skip(std::numeric_limits<size_t>::max()));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 0u);

  platform::ByteReader far(data.get(), 6);
  EXPECT_FALSE(far.Seek(7));
  EXPECT_TRUE(far.Failed());
  EXPECT_EQ(far.U8(), 0);
}

TEST(ByteReaderTest, ReadAtAnOffsetChecksTheWholeField) {
  auto data = Exact({0xAA, 0x44, 0x33, 0x22, 0x11});
  uint32_t v32 = 99;
  EXPECT_TRUE(platform::ReadU32At(data.get(), 5, 1, &v32));
  EXPECT_EQ(v32, 0x11223344u);
  EXPECT_FALSE(platform::ReadU32At(data.get(), 5, 2, &v32));
  EXPECT_EQ(v32, 0u);
  v32 = 99;
  EXPECT_FALSE(platform::ReadU32At(data.get(), 5, std::numeric_limits<size_t>::max(), &v32));
  EXPECT_EQ(v32, 0u);
  uint16_t v16 = 99;
  EXPECT_TRUE(platform::ReadU16At(data.get(), 5, 3, &v16));
  EXPECT_EQ(v16, 0x1122);
  EXPECT_FALSE(platform::ReadU16At(data.get(), 5, 4, &v16));
  EXPECT_EQ(v16, 0);
  EXPECT_FALSE(platform::ReadU16At(nullptr, 5, 0, &v16));
}

TEST(ByteWriterTest, RoundTripsEveryFieldThroughTheReader) {
  constexpr size_t kSize = 1 + 2 + 4 + 2 + 4 + 4 + 4 + 3 + 2;
  auto block = std::make_unique<uint8_t[]>(kSize);
  const float nan = std::bit_cast<float>(0x7FC12345u);
  platform::ByteWriter w(block.get(), kSize);
  EXPECT_TRUE(w.U8(0xC3));
  EXPECT_TRUE(w.U16(0xBEEF));
  EXPECT_TRUE(w.U32(0xDEADBEEFu));
  EXPECT_TRUE(w.I16(-300));
  EXPECT_TRUE(w.I32(-123456789));
  EXPECT_TRUE(w.F32(-0.0f));
  EXPECT_TRUE(w.F32(nan));
  EXPECT_TRUE(w.Bytes("xyz", 3));
  EXPECT_TRUE(w.Zeros(w.Remaining()));
  EXPECT_EQ(w.Position(), kSize);
  EXPECT_FALSE(w.Failed());
  // Little-endian on the page, whatever the machine.
  EXPECT_EQ(block[3], 0xEF);
  EXPECT_EQ(block[6], 0xDE);

  platform::ByteReader in(block.get(), kSize);
  EXPECT_EQ(in.U8(), 0xC3);
  EXPECT_EQ(in.U16(), 0xBEEF);
  EXPECT_EQ(in.U32(), 0xDEADBEEFu);
  EXPECT_EQ(in.I16(), -300);
  EXPECT_EQ(in.I32(), -123456789);
  EXPECT_EQ(std::bit_cast<uint32_t>(in.F32()), 0x80000000u);  // the sign of zero is kept
  EXPECT_EQ(std::bit_cast<uint32_t>(in.F32()), 0x7FC12345u);  // and a NaN's payload
  char text[3];
  EXPECT_TRUE(in.Bytes(text, 3));
  EXPECT_EQ(std::string(text, 3), "xyz");
  EXPECT_EQ(in.U16(), 0);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Failed());
}

TEST(ByteWriterTest, WriteThatDoesNotFitWritesNothing) {
  auto block = std::make_unique<uint8_t[]>(6);
  for (int i = 0; i < 6; ++i) block[i] = 0xAA;
  // The writer gets five of the six bytes; the sixth shows whether anything spilled.
  platform::ByteWriter w(block.get(), 5);
  EXPECT_TRUE(w.U32(0x04030201));
  EXPECT_FALSE(w.U16(0xFFFF));
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(w.Position(), 4u);
  EXPECT_FALSE(w.U8(0x55));  // the flag stays, though one byte would fit
  EXPECT_FALSE(w.Zeros(0));
  EXPECT_FALSE(w.Bytes("a", 1));
  EXPECT_EQ(block[0], 0x01);
  EXPECT_EQ(block[3], 0x04);
  EXPECT_EQ(block[4], 0xAA);
  EXPECT_EQ(block[5], 0xAA);

  platform::ByteWriter none(nullptr, 8);
  EXPECT_FALSE(none.U8(1));
  EXPECT_TRUE(none.Failed());
}
