/*
 * Tests reading cursor files with ParseCursorFile and the cursor handle functions built on it.
 * Small encoders build inputs in memory: EncodeDib writes a bottom-up DIB with a doubled height
 * and an AND mask, IconFile puts pictures behind an icon or cursor directory, and AniFile wraps
 * whole cursor files in a RIFF ACON form. The reading tests compare the ARGB pixels, hot spots,
 * step sequence and step lengths in the result, or check that damaged files are refused without
 * touching the output. CursorTest installs a clock driven by g_cursor_test_now, so animation
 * timing is exact. It resets the global cursor state before and after each test and destroys every
 * handle it loaded.
 */
#include "platform/win32/cursor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/window.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"

namespace {

// --- Cursor file generator -------------------------------------------------------------

void Put16(std::string* s, uint32_t v) {
  // Writes the low 16 bits of v, low byte first; higher bits are dropped.
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string* s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
// Overwrites four bytes in place, little-endian; at + 4 must not pass the end of the string.
void Patch32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t Read32(const std::string& s, size_t at) {
  // Each byte goes through uint8_t so that bytes of 0x80 and up are not sign-extended into the
  // higher bits.
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

// A picture as the file holds it: pixel values top-down (palette indices up to 8 bits,
// else 0xAARRGGBB) and the AND mask (true: see-through).
struct Dib {
  // The defaults describe a 2 by 2 32-bit picture, the shape SolidCursor relies on.
  int width = 2;
  int height = 2;
  int bpp = 32;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  // Row-major from the top, width × height values, each at most bpp bits wide for paletted depths.
  std::vector<uint32_t> pixels;
  // Empty means no pixel is masked; otherwise it needs width × height entries.
  std::vector<bool> mask;
  // False leaves the mask rows out, although the header still claims the doubled height.
  bool writeMask = true;
};

// The header is 40 bytes: size, width, height, planes, depth, four zero dwords, the palette count
// and a zero. The palette and pixel rows follow, then the mask rows.
std::string EncodeDib(const Dib& d) {
  std::string s;
  Put32(&s, 40);
  Put32(&s, static_cast<uint32_t>(d.width));
  // The height counts the picture and its AND mask together, hence twice the picture's height.
  Put32(&s, static_cast<uint32_t>(d.height * 2));
  Put16(&s, 1);
  Put16(&s, static_cast<uint32_t>(d.bpp));
  Put32(&s, 0);
  Put32(&s, 0);
  Put32(&s, 0);
  Put32(&s, 0);
  Put32(&s, static_cast<uint32_t>(d.palette.size()));
  Put32(&s, 0);
  for (uint32_t c : d.palette) Put32(&s, c);
  // Bits per row are rounded up to whole dwords: 3 pixels at 24 bits are 72 bits, so (72 + 31) /
  // 32 × 4 = 12 bytes.
  const size_t stride = (static_cast<size_t>(d.width) * d.bpp + 31) / 32 * 4;
  // Rows are written from the picture's bottom row up, as a bottom-up DIB stores them.
  for (int y = d.height - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < d.width; ++x) {
      const uint32_t v = d.pixels[static_cast<size_t>(y * d.width + x)];
      if (d.bpp == 32) {
        for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
      } else if (d.bpp == 24) {
        for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
      } else {
        const size_t bit = static_cast<size_t>(x) * d.bpp;
        // Packed pixels fill each byte from its top bit. At 4 bits, pixel 0 shifts by 8 - 4 - 0 =
        // 4 into the high nibble and pixel 1 by 0 into the low nibble.
        row[bit / 8] = static_cast<char>(row[bit / 8] | (v << (8 - d.bpp - bit % 8)));
      }
    }
    s += row;
  }
  if (!d.writeMask) return s;
  // One bit per pixel rounded up to whole dwords, so a 3-wide mask row still takes 4 bytes.
  const size_t maskStride = (static_cast<size_t>(d.width) + 31) / 32 * 4;
  for (int y = d.height - 1; y >= 0; --y) {
    std::string row(maskStride, '\0');
    for (int x = 0; x < d.width; ++x) {
      if (!d.mask.empty() && d.mask[static_cast<size_t>(y * d.width + x)]) {
        // Pixel 0 is the top bit of the byte; a set bit marks the pixel as see-through.
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    s += row;
  }
  return s;
}

struct IconEntry {
  int width;
  int height;
  int hotX;
  int hotY;
  // The directory stores width and height in one byte each, so only their low 8 bits are written.
  std::string image;  // a DIB or PNG
};

// type 2: cursor (hot spots), 1: icon.
std::string IconFile(const std::vector<IconEntry>& entries, uint32_t type = 2) {
  std::string s;
  Put16(&s, 0);
  Put16(&s, type);
  Put16(&s, static_cast<uint32_t>(entries.size()));
  // The first picture starts right after the header and every entry: with one entry that is byte
  // 22.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
  for (const IconEntry& e : entries) {
    s.push_back(static_cast<char>(e.width & 0xFF));
    s.push_back(static_cast<char>(e.height & 0xFF));
    // The colour count and reserved byte, both zero.
    Put16(&s, 0);
    Put16(&s, static_cast<uint32_t>(e.hotX));
    Put16(&s, static_cast<uint32_t>(e.hotY));
    Put32(&s, static_cast<uint32_t>(e.image.size()));
    Put32(&s, offset);
    offset += static_cast<uint32_t>(e.image.size());
  }
  for (const IconEntry& e : entries) s += e.image;
  return s;
}

// A 2x2 32-bit cursor of one colour.
std::string SolidCursor(uint32_t argb, int hotX = 0, int hotY = 0) {
  Dib d;
  d.pixels.assign(4, argb);
  return IconFile({{2, 2, hotX, hotY, EncodeDib(d)}});
}

// The size field leaves out the pad byte that keeps the next chunk on an even offset.
std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Put32(&s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s.push_back('\0');
  return s;
}

struct Ani {
  std::vector<std::string> frames;
  // Bit 1 of the flags marks the frames as icons rather than raw bitmaps.
  uint32_t steps = 0;  // 0: as many as frames
  uint32_t displayRate = 10;
  uint32_t flags = 1;  // icon frames
  // Jiffies per step, one entry per step.
  std::vector<uint32_t> rate;
  // The frame index shown at each step; when present, AniFile sets flag 2.
  std::vector<uint32_t> seq;
};

std::string AniFile(const Ani& a) {
  std::string header;
  const uint32_t steps = a.steps ? a.steps : static_cast<uint32_t>(a.frames.size());
  // Nine dwords, 36 bytes: the header size, frame count, step count, four zeros, the display rate
  // and the flags.
  for (uint32_t v : {36u, static_cast<uint32_t>(a.frames.size()), steps, 0u, 0u, 0u, 0u,
                     a.displayRate, a.flags | (a.seq.empty() ? 0u : 2u)}) {
    Put32(&header, v);
  }
  // The form type ACON comes right after the RIFF size, so the anih chunk starts at byte 12 and
  // its data at byte 20. The optional rate and seq chunks follow, then a LIST fram holding one
  // icon chunk per frame, each a whole cursor file.
  std::string body = "ACON" + Chunk("anih", header);
  auto dwords = [](const std::vector<uint32_t>& values) {
    std::string s;
    for (uint32_t v : values) Put32(&s, v);
    return s;
  };
  if (!a.rate.empty()) body += Chunk("rate", dwords(a.rate));
  if (!a.seq.empty()) body += Chunk("seq ", dwords(a.seq));
  std::string frames = "fram";
  for (const std::string& f : a.frames) frames += Chunk("icon", f);
  body += Chunk("LIST", frames);
  return Chunk("RIFF", body);
}

bool Parse(const std::string& bytes, platform::CursorFile* out) {
  return platform::ParseCursorFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                   out);
}

// --- Reading ----------------------------------------------------------------------------

TEST(CursorFileTest, PicturesDecodeFromEachDepth) {
  struct Case {
    const char* name;
    Dib dib;
    std::vector<uint32_t> expected;
  };
  auto dib = [](int bpp, std::vector<uint32_t> palette, std::vector<uint32_t> pixels,
                std::vector<bool> mask) {
    Dib d;
    d.bpp = bpp;
    d.palette = std::move(palette);
    d.pixels = std::move(pixels);
    d.mask = std::move(mask);
    return d;
  };
  // Results are 0xAARRGGBB: masked pixels become 0 and unmasked ones from depths without alpha get
  // alpha 0xFF. In the 8-bit case index 200 lies past a 2-entry palette and reads as opaque black.
  const Case cases[] = {
      {"32-bit alpha wins over the mask",
       dib(32, {}, {0x80FF0000, 0xFF00FF00, 0x00000000, 0x400000FF}, {true, true, false, false}),
       {0x80FF0000, 0xFF00FF00, 0x00000000, 0x400000FF}},
      {"32-bit without alpha takes the mask",
       dib(32, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456}, {false, true, false, true}),
       {0xFFFF0000, 0, 0xFF0000FF, 0}},
      {"24-bit",
       dib(24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xABCDEF}, {false, false, true, false}),
       {0xFFFF0000, 0xFF00FF00, 0, 0xFFABCDEF}},
      {"1-bit",
       dib(1, {0x000000, 0xFFFFFF}, {1, 0, 1, 1}, {false, false, true, false}),
       {0xFFFFFFFF, 0xFF000000, 0, 0xFFFFFFFF}},
      {"4-bit",
       dib(4, {0x000000, 0x112233, 0x445566}, {2, 1, 0, 2}, {false, true, false, false}),
       {0xFF445566, 0, 0xFF000000, 0xFF445566}},
      {"8-bit, an index past the palette shows black",
       dib(8, {0x102030, 0x405060}, {1, 0, 200, 1}, {true, false, false, false}),
       {0, 0xFF102030, 0xFF000000, 0xFF405060}},
  };
  for (const Case& c : cases) {
    platform::CursorFile file;
    // Each case is one 2 by 2 entry with hot spot (1, 0).
    ASSERT_TRUE(Parse(IconFile({{2, 2, 1, 0, EncodeDib(c.dib)}}), &file)) << c.name;
    ASSERT_EQ(file.images.size(), 1u) << c.name;
    const platform::CursorImage& image = file.images[0];
    EXPECT_EQ(image.width, 2) << c.name;
    EXPECT_EQ(image.height, 2) << c.name;
    EXPECT_EQ(image.hotX, 1) << c.name;
    EXPECT_EQ(image.hotY, 0) << c.name;
    EXPECT_EQ(image.argb, c.expected) << c.name;
    // A plain cursor file gives a one-step sequence showing picture 0.
    EXPECT_EQ(file.sequence, std::vector<uint32_t>{0}) << c.name;
  }
}

TEST(CursorFileTest, WiderPictureRowsAreReadBottomUpWithPaddedStrides) {
  // 3 wide: 1-bit and 24-bit rows are padded to four bytes, the mask too.
  Dib d;
  // 24-bit rows of 9 bytes pad to 12, and mask rows of 3 bits pad to 4 bytes. Pixels 2 and 3 are
  // masked and come out as 0.
  d.width = 3;
  d.height = 2;
  d.bpp = 24;
  d.pixels = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x060606};
  d.mask = {false, false, true, true, false, false};
  platform::CursorFile file;
  ASSERT_TRUE(Parse(IconFile({{3, 2, 2, 1, EncodeDib(d)}}), &file));
  EXPECT_EQ(file.images[0].argb,
            (std::vector<uint32_t>{0xFF010101, 0xFF020202, 0, 0, 0xFF050505, 0xFF060606}));
}

TEST(CursorFileTest, ChoosesTheDecodableEntryNearestTo32) {
  auto sized = [](int side, uint32_t argb) {
    Dib d;
    d.width = d.height = side;
    d.pixels.assign(static_cast<size_t>(side * side), argb);
    return EncodeDib(d);
  };
  platform::CursorFile file;
  // Sizes 16, 48 and 32 lie 16, 16 and 0 away from 32, so the 32 entry is chosen, with its own hot
  // spot (3, 4).
  ASSERT_TRUE(Parse(IconFile({{16, 16, 1, 1, sized(16, 0xFF000001)},
                              {48, 48, 2, 2, sized(48, 0xFF000002)},
                              {32, 32, 3, 4, sized(32, 0xFF000003)}}),
                    &file));
  EXPECT_EQ(file.images[0].width, 32);
  EXPECT_EQ(file.images[0].argb[0], 0xFF000003u);
  EXPECT_EQ(file.images[0].hotX, 3);
  EXPECT_EQ(file.images[0].hotY, 4);

  // A damaged PNG picture does not decode: the next nearest entry stands in.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, '\0');
  ASSERT_TRUE(Parse(IconFile({{32, 32, 0, 0, png}, {16, 16, 1, 1, sized(16, 0xFF000001)}}), &file));
  EXPECT_EQ(file.images[0].width, 16);
  // When no entry decodes, the whole file is refused.
  EXPECT_FALSE(Parse(IconFile({{32, 32, 0, 0, png}}), &file));

  // An icon has no hot spot of its own: the centre.
  ASSERT_TRUE(Parse(IconFile({{16, 16, 1, 32, sized(16, 0xFF000001)}}, 1), &file));
  EXPECT_EQ(file.images[0].hotX, 8);
  EXPECT_EQ(file.images[0].hotY, 8);
  // A cursor's hot spot outside the picture is kept inside it.
  ASSERT_TRUE(Parse(IconFile({{16, 16, 40, 16, sized(16, 0xFF000001)}}), &file));
  EXPECT_EQ(file.images[0].hotX, 15);
  EXPECT_EQ(file.images[0].hotY, 15);
}

// Large cursors carry their picture as a PNG, with its alpha and the entry's hot spot.
TEST(CursorFileTest, EmbeddedPngPicturesDecode) {
  const std::vector<uint32_t> pixels = {0xFF102030u, 0x80FFFFFFu, 0x00000000u, 0xFF0000FFu};
  testing_support::TempDir dir;
  const std::string path = dir.File("cursor.png");
  // The PNG is written to disk and read back, so the entry carries real PNG bytes. The alpha of
  // 0x80 must come through unchanged.
  ASSERT_TRUE(testing_support::WritePng(path, 2, 2, pixels.data()));
  const std::string png = testing_support::TempDir::Read(path);
  platform::CursorFile file;
  ASSERT_TRUE(Parse(IconFile({{2, 2, 1, 0, png}}), &file));
  ASSERT_EQ(file.images.size(), 1u);
  EXPECT_EQ(file.images[0].width, 2);
  EXPECT_EQ(file.images[0].height, 2);
  EXPECT_EQ(file.images[0].argb, pixels);
  EXPECT_EQ(file.images[0].hotX, 1);
  EXPECT_EQ(file.images[0].hotY, 0);
}

// Cursor files found by fuzzing: an embedded PNG whose data chunk is empty (the decoder
// copied from a buffer it never made) or claims about 2 GB in a 102-byte file (the decoder
// reserved that much). Both are refused before the decoder sees them.
TEST(CursorFileTest, EmbeddedPngWhoseChunksDoNotFitIsRefused) {
  const std::filesystem::path seeds = std::filesystem::path(VANTOR_TEST_DATA).parent_path() /
                                      "fuzz/seeds/cursor_file_fuzz";
  for (const char* name : {"empty_idat.cur", "huge_idat.cur"}) {
    const std::string bytes = testing_support::TempDir::Read((seeds / name).string());
    // The size check makes sure the seed file that was read is the expected one.
    ASSERT_EQ(bytes.size(), 102u) << name;
    platform::CursorFile file;
    EXPECT_FALSE(Parse(bytes, &file)) << name;
  }
}

TEST(CursorFileTest, AnimationTakesItsRatesAndSequence) {
  Ani a;
  // The second frame's hot spot (1, 1) must survive the trip through the animation.
  a.frames = {SolidCursor(0xFF0000FF), SolidCursor(0xFF00FF00, 1, 1)};
  a.steps = 3;
  a.rate = {2, 5, 3};
  a.seq = {1, 0, 1};
  platform::CursorFile file;
  // Three steps over two frames: sequence entries pick frames and rate entries give each step's
  // length in jiffies.
  ASSERT_TRUE(Parse(AniFile(a), &file));
  ASSERT_EQ(file.images.size(), 2u);
  EXPECT_EQ(file.images[0].argb[0], 0xFF0000FFu);
  EXPECT_EQ(file.images[1].argb[0], 0xFF00FF00u);
  EXPECT_EQ(file.images[1].hotX, 1);
  EXPECT_EQ(file.sequence, (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_EQ(file.jiffies, (std::vector<uint32_t>{2, 5, 3}));

  // Without them: each frame once, in order, at the header's rate.
  Ani plain;
  plain.frames = a.frames;
  plain.displayRate = 7;
  ASSERT_TRUE(Parse(AniFile(plain), &file));
  EXPECT_EQ(file.sequence, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(file.jiffies, (std::vector<uint32_t>{7, 7}));

  // A rate alone, or a sequence alone.
  plain.rate = {4, 9};
  ASSERT_TRUE(Parse(AniFile(plain), &file));
  EXPECT_EQ(file.jiffies, (std::vector<uint32_t>{4, 9}));
  plain.rate.clear();
  // Three steps with no rate chunk: each step takes the display rate of 7.
  plain.steps = 3;
  plain.seq = {1, 1, 0};
  ASSERT_TRUE(Parse(AniFile(plain), &file));
  EXPECT_EQ(file.sequence, (std::vector<uint32_t>{1, 1, 0}));
  EXPECT_EQ(file.jiffies, (std::vector<uint32_t>{7, 7, 7}));
}

TEST(CursorFileTest, DamagedFilesAreRefused) {
  Ani a;
  a.frames = {SolidCursor(0xFF0000FF), SolidCursor(0xFF00FF00)};
  a.steps = 3;
  a.rate = {2, 5, 3};
  a.seq = {1, 0, 1};
  const std::string ani = AniFile(a);
  const std::string cur = SolidCursor(0xFF123456);
  platform::CursorFile probe;
  ASSERT_TRUE(Parse(ani, &probe));
  ASSERT_TRUE(Parse(cur, &probe));

  // anih is where the header's data begins, after the 8-byte tag and size. So anih - 4 is the
  // chunk size, anih + 4 the frame count, anih + 8 the step count and anih + 32 the flags.
  const size_t anih = ani.find("anih") + 8;
  const size_t rate = ani.find("rate");
  const size_t seq = ani.find("seq ");
  const size_t list = ani.find("LIST");
  const size_t icon = ani.find("icon");
  // 6 bytes of header plus one 16-byte entry. In the entry, byte 14 holds the picture size and
  // byte 18 its offset. From kDib, +4 is the width, +8 the height, +12 the planes, +14 the depth,
  // +16 the compression and +32 the palette count.
  constexpr size_t kDib = 22;  // the .cur's picture, after its one directory entry
  struct Case {
    const char* name;
    const std::string* base;
    std::function<void(std::string*)> damage;
  };
  // Flags 2 clears the icon bit. seq + 8 is the first sequence entry, and 2 is past two frames.
  // icon + 10 is byte 2 of the first frame's directory, its type. Renaming the seq tag leaves 3
  // steps over 2 frames with no sequence. 0xFFFFFFFC is a height of -4, and an odd height cannot
  // be split evenly into picture and mask.
  const Case cases[] = {
      {"RIFF size past the end", &ani, [](std::string* s) { Patch32(s, 4, Read32(*s, 4) + 2); }},
      {"RIFF size under the form", &ani, [](std::string* s) { Patch32(s, 4, 2); }},
      {"not ACON", &ani, [](std::string* s) { (*s)[8] = 'X'; }},
      {"header chunk too short", &ani, [&](std::string* s) { Patch32(s, anih - 4, 20); }},
      {"header size field past its chunk", &ani, [&](std::string* s) { Patch32(s, anih, 400); }},
      {"more frames than icons", &ani, [&](std::string* s) { Patch32(s, anih + 4, 3); }},
      {"no frames", &ani, [&](std::string* s) { Patch32(s, anih + 4, 0); }},
      {"no steps", &ani, [&](std::string* s) { Patch32(s, anih + 8, 0); }},
      {"steps past the cap", &ani, [&](std::string* s) { Patch32(s, anih + 8, 5000); }},
      {"more steps than rates", &ani, [&](std::string* s) { Patch32(s, anih + 8, 4); }},
      {"frames given as bitmaps", &ani, [&](std::string* s) { Patch32(s, anih + 32, 2); }},
      {"rate chunk too long for the file", &ani,
       [&](std::string* s) { Patch32(s, rate + 4, 900); }},
      {"sequence index past the frames", &ani, [&](std::string* s) { Patch32(s, seq + 8, 2); }},
      {"icon chunk past its list", &ani, [&](std::string* s) { Patch32(s, icon + 4, 1000); }},
      {"list shorter than its icons", &ani, [&](std::string* s) { Patch32(s, list + 4, 20); }},
      {"a frame that is no cursor", &ani, [&](std::string* s) { (*s)[icon + 10] = 7; }},
      {"no header", &ani, [&](std::string* s) { s->replace(anih - 8, 4, "xxxx"); }},
      {"no frame list", &ani, [&](std::string* s) { s->replace(list + 8, 4, "INFO"); }},
      {"more steps than frames without a sequence", &ani,
       [&](std::string* s) { s->replace(seq, 4, "xxxx"); }},
      {"directory type 3", &cur, [](std::string* s) { (*s)[2] = 3; }},
      {"no entries", &cur, [](std::string* s) { (*s)[4] = 0; }},
      {"entries past the end", &cur, [](std::string* s) { (*s)[4] = 9; }},
      {"picture bytes past the end", &cur,
       [](std::string* s) { Patch32(s, 14, Read32(*s, 14) + 1); }},
      {"picture offset past the end", &cur, [](std::string* s) { Patch32(s, 18, 5000); }},
      {"bitmap header size past the picture", &cur, [](std::string* s) { Patch32(s, kDib, 4000); }},
      {"bitmap header size too small", &cur, [](std::string* s) { Patch32(s, kDib, 12); }},
      {"width 0", &cur, [](std::string* s) { Patch32(s, kDib + 4, 0); }},
      {"width past the cap", &cur, [](std::string* s) { Patch32(s, kDib + 4, 257); }},
      {"width past the bytes", &cur, [](std::string* s) { Patch32(s, kDib + 4, 200); }},
      {"negative height", &cur, [](std::string* s) { Patch32(s, kDib + 8, 0xFFFFFFFC); }},
      {"odd height", &cur, [](std::string* s) { Patch32(s, kDib + 8, 3); }},
      {"height past the cap", &cur, [](std::string* s) { Patch32(s, kDib + 8, 1026); }},
      {"two planes", &cur, [](std::string* s) { (*s)[kDib + 12] = 2; }},
      {"16 bits", &cur, [](std::string* s) { (*s)[kDib + 14] = 16; }},
      {"compressed", &cur, [](std::string* s) { Patch32(s, kDib + 16, 1); }},
  };
  for (const Case& c : cases) {
    std::string bytes = *c.base;
    c.damage(&bytes);
    platform::CursorFile file;
    // 42 marks the output, so a refused file must leave it unchanged.
    file.sequence = {42};
    EXPECT_FALSE(Parse(bytes, &file)) << c.name;
    EXPECT_EQ(file.sequence, std::vector<uint32_t>{42}) << c.name << ": out was changed";
  }

  // Paletted pictures: a palette larger than the depth allows, or cut short; no mask.
  Dib d;
  d.bpp = 8;
  d.palette = {0x102030};
  d.pixels = {0, 0, 0, 0};
  std::string paletted = IconFile({{2, 2, 0, 0, EncodeDib(d)}});
  ASSERT_TRUE(Parse(paletted, &probe));
  std::string big = paletted;
  // The header now claims 257 palette entries, more than 8 bits can index, and the file holds only
  // one.
  Patch32(&big, kDib + 32, 257);
  EXPECT_FALSE(Parse(big, &probe));
  d.bpp = 1;
  d.palette = {0, 0, 0};
  // Three palette entries for a 1-bit picture, which can index only two.
  EXPECT_FALSE(Parse(IconFile({{2, 2, 0, 0, EncodeDib(d)}}), &probe));
  d.bpp = 8;
  d.palette = {0x102030};
  // A paletted picture without its mask is refused, unlike the 32-bit case tested further down.
  d.writeMask = false;
  EXPECT_FALSE(Parse(IconFile({{2, 2, 0, 0, EncodeDib(d)}}), &probe));

  // Every cut of either file is refused.
  for (const std::string* whole : {&ani, &cur}) {
    for (size_t n = 0; n < whole->size(); ++n) {
      // Every prefix shorter than the whole file, from 0 bytes up, must fail.
      EXPECT_FALSE(Parse(whole->substr(0, n), &probe)) << n << " of " << whole->size();
    }
  }
  // Null data with a non-zero size is refused.
  EXPECT_FALSE(platform::ParseCursorFile(nullptr, 10, &probe));
}

TEST(CursorFileTest, ThirtyTwoBitPictureMayComeWithoutItsMask) {
  Dib d;
  d.pixels = {0xFF000001, 0x80000002, 0x00000000, 0xFF000004};
  d.writeMask = false;
  platform::CursorFile file;
  ASSERT_TRUE(Parse(IconFile({{2, 2, 0, 0, EncodeDib(d)}}), &file));
  // The alpha values, including 0, are kept as they are, because no mask exists to apply.
  EXPECT_EQ(file.images[0].argb, d.pixels);
  // Without alpha and without a mask every pixel shows.
  d.pixels = {0x000001, 0x000002, 0x000003, 0x000004};
  ASSERT_TRUE(Parse(IconFile({{2, 2, 0, 0, EncodeDib(d)}}), &file));
  EXPECT_EQ(file.images[0].argb,
            (std::vector<uint32_t>{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}));
}

// The demo game's cursors, drawn by tools/make_demo_images.py.
TEST(CursorFileTest, DemoCursorsRead) {
  struct Case {
    const char* file;
    size_t frames;
  };
  for (const Case& c : {Case{"arrow.ani", 1}, Case{"hand.ani", 4}}) {
    // The tests' data folder is tests/data; the demo's is data/ beside tests/.
    const std::filesystem::path path =
        std::filesystem::path(VANTOR_TEST_DATA).parent_path().parent_path() / "data/cursors" /
        c.file;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // Reads the whole file as bytes.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::CursorFile file;
    ASSERT_TRUE(Parse(bytes, &file)) << c.file;
    EXPECT_EQ(file.images.size(), c.frames) << c.file;
    EXPECT_EQ(file.images[0].width, 32) << c.file;
    const platform::CursorImage& image = file.images[0];
    // Pixel 0 is the picture's top-left corner.
    EXPECT_EQ(image.argb[0] >> 24, 0u) << c.file << ": the corner is clear";
    // The hot spot's row-major index in a 32-wide picture must hold an opaque pixel.
    EXPECT_EQ(image.argb[static_cast<size_t>(image.hotY * 32 + image.hotX)] >> 24, 255u)
        << c.file << ": the hot spot is on the picture";
  }
}

// Writes the fuzz target's seed files into $CURSOR_SEED_DIR (run on purpose:
// --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds).
TEST(CursorFileTest, DISABLED_WriteFuzzSeeds) {
  const char* folder = std::getenv("CURSOR_SEED_DIR");
  // Without the folder the test is skipped rather than failed.
  if (!folder) GTEST_SKIP() << "CURSOR_SEED_DIR not set";
  Dib paletted;
  paletted.width = 3;
  paletted.bpp = 8;
  paletted.palette = {0x000000, 0xFFAA33};
  paletted.pixels = {1, 0, 1, 0, 1, 0};
  paletted.mask = {false, true, false, true, false, true};
  Dib mono;
  mono.bpp = 1;
  mono.palette = {0x000000, 0xFFFFFF};
  mono.pixels = {1, 0, 0, 1};
  mono.mask = {false, false, true, false};
  Ani a;
  // The second frame is a 1-bit picture, so the animation seed covers a paletted frame too.
  a.frames = {SolidCursor(0x80FF0000), IconFile({{2, 2, 1, 1, EncodeDib(mono)}})};
  a.steps = 3;
  a.rate = {2, 5, 3};
  a.seq = {1, 0, 1};
  const std::pair<const char*, std::string> seeds[] = {
      {"one.cur", SolidCursor(0xFF336699, 1, 1)},
      {"paletted.cur",
       IconFile({{3, 2, 2, 1, EncodeDib(paletted)}, {2, 2, 0, 0, EncodeDib(mono)}})},
      {"two_frames.ani", AniFile(a)},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out << bytes;
    // A failed open or write leaves the stream not good, which stops the test.
    ASSERT_TRUE(out.good()) << name;
  }
}

// --- Cursor handles -----------------------------------------------------------------------

std::chrono::steady_clock::time_point g_cursor_test_now{};
std::chrono::steady_clock::time_point CursorTestClock() {
  return g_cursor_test_now;
}

class CursorTest : public ::testing::Test {
 protected:
  // The state is reset before the test clock is installed, and the clock starts at a fixed time,
  // so every test begins alike.
  void SetUp() override {
    platform::ResetCursorState();
    g_cursor_test_now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    platform::SetCursorClock(&CursorTestClock);
  }
  void TearDown() override {
    // Handles a test already destroyed get FALSE here, which does no harm.
    for (HCURSOR h : loaded_) DestroyCursor(h);
    platform::ResetCursorState();
  }
  HCURSOR Load(const std::string& name, const std::string& bytes) {
    // Only handles that loaded are kept for TearDown.
    HCURSOR h = LoadCursorFromFileA(dir_.Write(name, bytes).c_str());
    if (h) loaded_.push_back(h);
    return h;
  }
  // Moves the test clock only; no frame changes until SetCursor is called again.
  static void Advance(int ms) { g_cursor_test_now += std::chrono::milliseconds(ms); }

  testing_support::TempDir dir_;
  std::vector<HCURSOR> loaded_;
};

TEST_F(CursorTest, LoadingGivesHandlesOnlyForCursorFiles) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(GetCursor(), arrow) << "the arrow is current at start";
  // A non-null instance or a name other than IDC_ARROW gives no handle, and the built-in arrow has
  // no file behind it.
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(uintptr_t{4}), IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, "hand"), nullptr);
  EXPECT_EQ(platform::CursorFileOf(arrow), nullptr);

  EXPECT_EQ(LoadCursorFromFileA(dir_.File("missing.ani").c_str()), nullptr);
  EXPECT_EQ(LoadCursorFromFileA(nullptr), nullptr);
  // The RIFF size field here is four dots, not a real size.
  EXPECT_EQ(Load("junk.ani", "RIFF....ACON"), nullptr);

  HCURSOR cur = Load("one.cur", SolidCursor(0xFF112233, 1, 1));
  ASSERT_NE(cur, nullptr);
  const platform::CursorFile* file = platform::CursorFileOf(cur);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->images[0].argb[0], 0xFF112233u);
  EXPECT_NE(Load("one_again.cur", SolidCursor(0xFF112233)), cur) << "each load is its own";
}

TEST_F(CursorTest, AnimationStepsByItsRatesWhileItStaysCurrent) {
  Ani a;
  a.frames = {SolidCursor(0xFF000000), SolidCursor(0xFF000001), SolidCursor(0xFF000002)};
  a.steps = 3;
  a.seq = {2, 0, 1};
  // The steps last 2, 3 and 1 jiffies, and 6 jiffies are 100 ms.
  a.rate = {2, 3, 1};  // a cycle of 6 jiffies: 100 ms
  HCURSOR anim = Load("anim.ani", AniFile(a));
  HCURSOR still = Load("still.cur", SolidCursor(0xFF00FF00));
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(still, nullptr);

  // SetCursor returns the cursor it replaces; the animation starts at step 0, which shows frame 2.
  EXPECT_EQ(SetCursor(anim), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(platform::CurrentCursorFrame(), 2);
  struct Step {
    int advanceMs;
    int frame;
  };
  // 34 ms is 2 jiffies in (step 1), 84 ms 5 (step 2), 100 ms a whole cycle, 134 ms 8.
  for (const Step& s : {Step{34, 0}, Step{50, 1}, Step{16, 2}, Step{34, 0}, Step{10, 0}}) {
    Advance(s.advanceMs);
    // Setting the current cursor again returns it and moves to the frame for the elapsed time
    // instead of starting over.
    EXPECT_EQ(SetCursor(anim), anim);
    EXPECT_EQ(platform::CurrentCursorFrame(), s.frame) << "after " << s.advanceMs << " ms";
  }
  // Time alone moves nothing: the frame changes when the cursor is set again.
  Advance(50);
  EXPECT_EQ(platform::CurrentCursorFrame(), 0);

  // Another cursor and back: the animation starts over.
  SetCursor(still);
  // A still cursor shows frame 0, however much time passes.
  EXPECT_EQ(platform::CurrentCursorFrame(), 0);
  Advance(500);
  SetCursor(still);
  EXPECT_EQ(platform::CurrentCursorFrame(), 0);
  SetCursor(anim);
  // After another cursor, the animation starts again at step 0, frame 2.
  EXPECT_EQ(platform::CurrentCursorFrame(), 2);

  // A step of 0 jiffies lasts one.
  a.rate = {0, 0, 0};
  HCURSOR fast = Load("fast.ani", AniFile(a));
  SetCursor(fast);
  Advance(17);
  SetCursor(fast);
  // 17 ms is just over one jiffy of 16.7 ms, so the second step, frame 0, shows.
  EXPECT_EQ(platform::CurrentCursorFrame(), 0);
}

TEST_F(CursorTest, ShowCounterAndNoCursorHideThePointerSeparately) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // The counter starts at 0, and the pointer shows only while the counter is 0 or more.
  EXPECT_TRUE(platform::IsCursorShown());
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(platform::IsCursorShown());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(platform::IsCursorShown());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(platform::IsCursorShown());
  EXPECT_EQ(ShowCursor(TRUE), 1);
  EXPECT_EQ(ShowCursor(FALSE), 0);
  EXPECT_TRUE(platform::IsCursorShown());

  // No cursor hides the pointer without touching the counter.
  EXPECT_EQ(SetCursor(nullptr), arrow);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(platform::CurrentCursorFrame(), -1);
  EXPECT_FALSE(platform::IsCursorShown());
  EXPECT_EQ(platform::CursorShowCount(), 0);
  EXPECT_EQ(SetCursor(arrow), nullptr);
  EXPECT_TRUE(platform::IsCursorShown());

  ShowCursor(FALSE);
  // Resetting restores the counter, the arrow and a shown pointer.
  platform::ResetCursorState();
  EXPECT_EQ(platform::CursorShowCount(), 0);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_TRUE(platform::IsCursorShown());
}

TEST_F(CursorTest, DestroyRefusesWhatIsNotALiveFileCursor) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR cur = Load("one.cur", SolidCursor(0xFF112233));
  HCURSOR other = Load("two.cur", SolidCursor(0xFF445566));
  ASSERT_NE(cur, nullptr);
  SetCursor(cur);

  // Null, the built-in arrow and an unknown value are all refused, and the current cursor stays.
  EXPECT_EQ(DestroyCursor(nullptr), FALSE);
  EXPECT_EQ(DestroyCursor(arrow), FALSE);
  EXPECT_EQ(DestroyCursor(reinterpret_cast<HCURSOR>(uintptr_t{0xBAD0})), FALSE);
  EXPECT_EQ(GetCursor(), cur);

  // Destroying the current cursor leaves none current.
  EXPECT_EQ(DestroyCursor(cur), TRUE);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_FALSE(platform::IsCursorShown());
  EXPECT_EQ(DestroyCursor(cur), FALSE);
  EXPECT_EQ(platform::CursorFileOf(cur), nullptr);
  // A stale handle is not made current.
  EXPECT_EQ(SetCursor(cur), nullptr);
  EXPECT_EQ(GetCursor(), nullptr);
  // A later load never gets the old handle back.
  HCURSOR again = Load("three.cur", SolidCursor(0xFF778899));
  EXPECT_NE(again, cur);
  EXPECT_EQ(DestroyCursor(cur), FALSE);

  // Destroying another cursor leaves the current one alone.
  SetCursor(arrow);
  EXPECT_EQ(DestroyCursor(other), TRUE);
  EXPECT_EQ(GetCursor(), arrow);
}

// Under a display the pictures become system cursors as well.
TEST_F(CursorTest, CursorsWorkWithVideoRunning) {
  // Without a display the test is skipped.
  if (!platform::StartVideo()) GTEST_SKIP() << "no video";
  Ani a;
  a.frames = {SolidCursor(0xFF0000FF), SolidCursor(0xFF00FF00)};
  // Without a sequence the two frames play in order, one jiffy each; 20 ms passes one jiffy of
  // 16.7 ms, so frame 1 shows.
  a.rate = {1, 1};
  HCURSOR anim = Load("anim.ani", AniFile(a));
  ASSERT_NE(anim, nullptr);
  SetCursor(anim);
  Advance(20);
  SetCursor(anim);
  EXPECT_EQ(platform::CurrentCursorFrame(), 1);
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  SetCursor(nullptr);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // The current cursor is destroyed while the display is up.
  EXPECT_EQ(DestroyCursor(anim), TRUE);
}

}  // namespace
