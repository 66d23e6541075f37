// The chunk walk a PNG file passes before a decoder sees it.
#include "platform/kernel/png_chunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

void PutBe32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

std::string Chunk(const char* type, const std::string& body) {
  std::string c(4, '\0');
  PutBe32(&c, 0, static_cast<uint32_t>(body.size()));
  return c + type + body + std::string(4, '\0');  // the CRC is the decoder's to check
}

// A 3x2 RGBA picture's layout (its pixel data is not checked here).
std::string Png() {
  std::string header(13, '\0');
  PutBe32(&header, 0, 3);
  PutBe32(&header, 4, 2);
  header[8] = 8;
  header[9] = 6;
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
         Chunk("IDAT", "zlib bytes") + Chunk("IEND", "");
}

TEST(PngChunksTest, LayoutIsReadAndEveryChunkMustFit) {
  platform::PngLayout layout;
  const std::string png = Png();
  ASSERT_TRUE(platform::CheckPngLayout(reinterpret_cast<const uint8_t*>(png.data()), png.size(),
                                       &layout));
  EXPECT_EQ(layout.width, 3u);
  EXPECT_EQ(layout.height, 2u);
  EXPECT_TRUE(layout.hasAlpha);

  constexpr size_t kIdat = 8 + 25;  // the IDAT chunk's length field
  struct Case {
    const char* name;
    std::function<void(std::string*)> damage;
  };
  const Case cases[] = {
      {"empty data chunk", [](std::string* s) { s->replace(kIdat, 22, Chunk("IDAT", "")); }},
      // A length the file cannot hold, as the decoder would reserve it (about 2 GB).
      {"data length past the end", [](std::string* s) { PutBe32(s, kIdat, 0x7D000017); }},
      {"last chunk one byte past the end", [](std::string* s) { PutBe32(s, s->size() - 12, 1); }},
      {"no data chunk", [](std::string* s) { s->erase(kIdat, 22); }},
      {"no end chunk", [](std::string* s) { s->resize(s->size() - 12); }},
      {"header not first", [](std::string* s) { (*s)[12] = 'X'; }},
      {"header too short", [](std::string* s) { PutBe32(s, 8, 12); }},
      {"width 0", [](std::string* s) { PutBe32(s, 16, 0); }},
      {"height 0", [](std::string* s) { PutBe32(s, 20, 0); }},
      {"no signature", [](std::string* s) { (*s)[1] = 'p'; }},
  };
  for (const Case& c : cases) {
    std::string bytes = png;
    c.damage(&bytes);
    platform::PngLayout out;
    EXPECT_FALSE(platform::CheckPngLayout(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size(), &out))
        << c.name;
  }
  for (size_t n = 0; n < png.size(); ++n) {
    EXPECT_FALSE(platform::CheckPngLayout(reinterpret_cast<const uint8_t*>(png.data()), n, &layout))
        << n;
  }
  EXPECT_FALSE(platform::CheckPngLayout(nullptr, 100, &layout));
}

}  // namespace
