/*
 * Checks the image decoder and the pixel helpers on files built in memory by image_fixtures. The
 * files cover PNG, TGA, BMP and JPEG, plus DDS with block compression, masked uncompressed
 * formats, cube maps and mip chains. Truncated or malformed files must be refused with the output
 * left empty. Decode wraps DecodeImageFile and expects kOk, so each case compares the decoded ARGB
 * words with expected values. The last tests cover Resample's filters, ReadRows and WriteRows
 * through padded rows, and the 24-bit BMP writer.
 */
#include "platform/d3dx8/image_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx8/image_fixtures.h"
#include "platform/d3dx8/pixel_ops.h"

// Its own namespace: test files are compiled in batches.
namespace image_decode_test {

using namespace d3dx;
using namespace image_fixtures;

namespace {

// The failure is only recorded, and the image is still returned, so a failed decode also shows up
// as later mismatches.
DecodedImage Decode(const std::string& file) {
  DecodedImage image;
  EXPECT_EQ(DecodeImageFile(file.data(), file.size(), &image), kOk);
  return image;
}

// Reorders ARGB words into the R, G, B, A byte order that MakePng takes.
std::vector<uint8_t> Rgba(const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out;
  for (uint32_t c : argb) {
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 24));
  }
  return out;
}

const std::vector<uint32_t> kPixels = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                       0xFF102030, 0xFFFFFFFF, 0x7F000000};  // 3 x 2

// An 8-byte DXT1 block: two 16-bit colour endpoints, then 32 bits of 2-bit indices, one per pixel
// of the 4 x 4 block.
std::string Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices) {
  std::string b;
  Put16(&b, c0);
  Put16(&b, c1);
  Put32(&b, indices);
  return b;
}

}  // namespace

TEST(ImageDecodeTest, StbFilesDecodeTopRowFirstWithTheirSourceFormat) {
  // The transparent colour matches kPixels[3], 0x102030.
  const uint8_t key[3] = {0x10, 0x20, 0x30};
  struct Case {
    const char* name;
    std::string file;
    FileKind kind;
    uint32_t format;
    bool keepsAlpha;
  };
  // Colour type 6 writes RGBA and type 2 writes RGB. The tRNS case turns an RGB file into an
  // A8R8G8B8 source format without keeping the fixture's alpha.
  const Case cases[] = {
      {"png rgba", MakePng(3, 2, 6, Rgba(kPixels)), kFilePng, kFmtA8R8G8B8, true},
      {"png rgb", MakePng(3, 2, 2, Rgba(kPixels)), kFilePng, kFmtX8R8G8B8, false},
      {"png rgb + tRNS", MakePng(3, 2, 2, Rgba(kPixels), key), kFilePng, kFmtA8R8G8B8, false},
      {"tga 32", MakeTga(3, 2, 32, false, kPixels), kFileTga, kFmtA8R8G8B8, true},
      {"tga 32 rle", MakeTga(3, 2, 32, true, kPixels), kFileTga, kFmtA8R8G8B8, true},
      {"tga 24", MakeTga(3, 2, 24, false, kPixels), kFileTga, kFmtX8R8G8B8, false},
      {"bmp 24", EncodeBmp24(kPixels.data(), 3, 2), kFileBmp, kFmtX8R8G8B8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage image = Decode(c.file);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.fileKind, c.kind);
    EXPECT_EQ(image.sourceFormat, c.format);
    EXPECT_FALSE(image.cubeMap);
    ASSERT_EQ(image.pixels.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      const uint32_t want = c.keepsAlpha ? kPixels[i] : (kPixels[i] | 0xFF000000u);
      // In the tRNS case every pixel is opaque except the key colour, which gets alpha 0.
      if (c.format == kFmtA8R8G8B8 && !c.keepsAlpha && (kPixels[i] & 0xFFFFFF) == 0x102030) {
        EXPECT_EQ(image.pixels[i], 0x00102030u);  // the transparent colour
      } else {
        EXPECT_EQ(image.pixels[i], want) << i;
      }
    }
  }
}

TEST(ImageDecodeTest, JpegReportsX8R8G8B8) {
  const DecodedImage image = Decode(MakeGreyJpeg());
  EXPECT_EQ(image.fileKind, kFileJpg);
  EXPECT_EQ(image.sourceFormat, kFmtX8R8G8B8);
  ASSERT_EQ(image.width, 8u);
  ASSERT_EQ(image.height, 8u);
  for (uint32_t p : image.pixels) {
    EXPECT_EQ(p >> 24, 0xFFu);
    // The green channel is checked against the fixture's grey level with a tolerance of one, to
    // allow for JPEG rounding.
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 144, 1);
  }
}

TEST(ImageDecodeTest, DxtBlocks) {
  // DXT1, c0 > c1: four colours, two of them blends.
  {
    const std::string file =
        DdsHeader(4, 4, kFmtDXT1, 0, nullptr) + Dxt1Block(0xF800, 0x001F, 0xE4);
    const DecodedImage image = Decode(file);
    EXPECT_EQ(image.sourceFormat, kFmtDXT1);
    EXPECT_EQ(image.fileKind, kFileDds);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[1], 0xFF0000FFu);
    EXPECT_EQ(image.pixels[2], 0xFFAA0055u);
    EXPECT_EQ(image.pixels[3], 0xFF5500AAu);
    EXPECT_EQ(image.pixels[4], 0xFFFF0000u);
  }
  // DXT1, c0 <= c1: three colours and transparent black; a 5 x 3 image uses two blocks.
  {
    const std::string file = DdsHeader(5, 3, kFmtDXT1, 0, nullptr) +
                             Dxt1Block(0x001F, 0xF800, 0xE4) + Dxt1Block(0xF800, 0xF800, 0);
    const DecodedImage image = Decode(file);
    ASSERT_EQ(image.pixels.size(), 15u);
    EXPECT_EQ(image.pixels[2], 0xFF7F007Fu);
    EXPECT_EQ(image.pixels[3], 0x00000000u);
    EXPECT_EQ(image.pixels[4], 0xFFFF0000u);   // second block
    EXPECT_EQ(image.pixels[14], 0xFFFF0000u);  // bottom-right, second block
  }
  // DXT3 explicit alpha and DXT5 interpolated alpha over a white colour block.
  {
    std::string alpha3("\x8F\x00\x00\x00\x00\x00\x00\x00", 8);
    const std::string file =
        DdsHeader(4, 4, kFmtDXT3, 0, nullptr) + alpha3 + Dxt1Block(0xFFFF, 0, 0);
    const DecodedImage image = Decode(file);
    EXPECT_EQ(image.sourceFormat, kFmtDXT3);
    EXPECT_EQ(image.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(image.pixels[1], 0x88FFFFFFu);
    EXPECT_EQ(image.pixels[2], 0x00FFFFFFu);
  }
  {
    std::string alpha5("\xFF\x00\x88\x0E\x00\x00\x00\x00", 8);
    const std::string file =
        DdsHeader(4, 4, kFmtDXT5, 0, nullptr) + alpha5 + Dxt1Block(0xFFFF, 0, 0);
    const DecodedImage image = Decode(file);
    EXPECT_EQ(image.sourceFormat, kFmtDXT5);
    EXPECT_EQ(image.pixels[0] >> 24, 255u);
    EXPECT_EQ(image.pixels[1] >> 24, 0u);
    EXPECT_EQ(image.pixels[2] >> 24, 218u);
    EXPECT_EQ(image.pixels[3] >> 24, 36u);
  }
}

TEST(ImageDecodeTest, UncompressedDdsFormats) {
  struct Case {
    uint32_t bits;
    uint32_t masks[4];
    std::string pixel;
    uint32_t format;
    uint32_t argb;
  };
  // The masks decide both the reported format and where each channel is read. For example, bytes
  // 30 20 10 80 read little-endian as 0x80102030. Without an alpha mask the pixel reads opaque,
  // and swapped red and blue masks yield A8B8G8R8. The last case gives masks in reversed order,
  // and it is still reported as R5G6B5, with the low five bits read as full red.
  const Case cases[] = {
      {32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, "\x30\x20\x10\x80", kFmtA8R8G8B8, 0x80102030},
      {32, {0xFF0000, 0xFF00, 0xFF, 0}, "\x30\x20\x10\x80", kFmtX8R8G8B8, 0xFF102030},
      {32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, "\x30\x20\x10\x80", kFmtA8B8G8R8, 0x80302010},
      {24, {0xFF0000, 0xFF00, 0xFF, 0}, "\x30\x20\x10", kFmtR8G8B8, 0xFF102030},
      {16, {0xF800, 0x7E0, 0x1F, 0}, std::string("\x00\xF8", 2), kFmtR5G6B5, 0xFFFF0000},
      {16, {0x7C00, 0x3E0, 0x1F, 0x8000}, std::string("\x1F\x00", 2), kFmtA1R5G5B5, 0x000000FF},
      {16, {0xF00, 0xF0, 0xF, 0xF000}, std::string("\x0F\x80", 2), kFmtA4R4G4B4, 0x880000FF},
      {16, {0x1F, 0x3E0, 0x7C00, 0}, std::string("\x1F\x00", 2), kFmtR5G6B5, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string data;
    // Two equal pixels make a 2 x 1 image. Checking the second one tests the per-pixel stride.
    for (int i = 0; i < 2; ++i) data += c.pixel;
    const DecodedImage image = Decode(DdsHeader(2, 1, 0, c.bits, c.masks) + data);
    EXPECT_EQ(image.sourceFormat, c.format);
    ASSERT_EQ(image.pixels.size(), 2u);
    EXPECT_EQ(image.pixels[1], c.argb);
  }
}

TEST(ImageDecodeTest, CubeMapsAndMipChains) {
  const uint32_t argbMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  std::string face0, face;
  for (int i = 0; i < 16; ++i) face0 += std::string("\x00\x00\xFF\xFF", 4);  // red
  for (int i = 0; i < 16; ++i) face += std::string("\xFF\x00\x00\xFF", 4);   // blue
  // The cube flags with all six faces. Face 0 is red and the other five are blue.
  const std::string cube = DdsHeader(4, 4, 0, 32, argbMasks, 0x200 | 0xFC00);
  std::string file = cube + face0;
  for (int i = 0; i < 5; ++i) file += face;
  EXPECT_TRUE(IsDdsCubeMap(file.data(), file.size()));
  const DecodedImage image = Decode(file);
  EXPECT_TRUE(image.cubeMap);
  EXPECT_EQ(image.pixels[0], 0xFFFF0000u);  // the first face

  DecodedImage out;
  // One byte short of the sixth face.
  const std::string missingFace = file.substr(0, file.size() - 1);
  EXPECT_EQ(DecodeImageFile(missingFace.data(), missingFace.size(), &out), kInvalidData);
  // Only the 0x200 part of the cube flags is kept here, and the file is refused.
  const std::string noFaces = DdsHeader(4, 4, 0, 32, argbMasks, 0x200) + face0;
  EXPECT_EQ(DecodeImageFile(noFaces.data(), noFaces.size(), &out), kInvalidData);
  const std::string flat = DdsHeader(4, 4, 0, 32, argbMasks) + face0;
  EXPECT_FALSE(IsDdsCubeMap(flat.data(), flat.size()));

  // A declared chain of 4x4, 2x2, 1x1 must be there whole; an overlong count is cut.
  const std::string mips = DdsHeader(4, 4, 0, 32, argbMasks, 0, 3) + face0 + std::string(20, '\0');
  EXPECT_EQ(Decode(mips).mipLevels, 3u);
  // Declaring 20 levels is cut to 3, because 4 x 4 halves only down to 1 x 1.
  const std::string overlong =
      DdsHeader(4, 4, 0, 32, argbMasks, 0, 20) + face0 + std::string(20, '\0');
  EXPECT_EQ(Decode(overlong).mipLevels, 3u);
  // Only the top level is present for a declared chain of three, so the file is refused.
  const std::string shortChain = DdsHeader(4, 4, 0, 32, argbMasks, 0, 3) + face0;
  EXPECT_EQ(DecodeImageFile(shortChain.data(), shortChain.size(), &out), kInvalidData);
}

// An 8-bit BMP of 2 x 1 pixels (indices 1, 0) over a palette of paletteEntries colours
// (red, blue) declared as coloursUsed, with its pixel offset after the palette.
std::string PaletteBmp(uint32_t coloursUsed, uint32_t paletteEntries) {
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                       static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  };
  // Two palette entries in B, G, R, reserved order, red then blue, trimmed to paletteEntries.
  const std::string palette = std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8)
                                  .substr(0, paletteEntries * 4);
  const std::string pixels("\x01\x00\x00\x00", 4);
  // 54 is the 14-byte file header plus the 40-byte info header.
  const uint32_t offBits = 54 + static_cast<uint32_t>(palette.size());
  // The file size adds one 4-byte pixel row: two 8-bit indices padded to 4 bytes.
  std::string bmp = "BM" + le32(offBits + 4) + le32(0) + le32(offBits);
  // The info header holds its size 40, width 2, height 1, one plane, 8 bits per pixel and no
  // compression.
  bmp += le32(40) + le32(2) + le32(1) + std::string("\x01\x00\x08\x00", 4) + le32(0);
  // The image size is 4, and the colours-used field takes coloursUsed.
  bmp += le32(4) + le32(0) + le32(0) + le32(coloursUsed) + le32(0);
  return bmp + palette + pixels;
}

TEST(ImageDecodeTest, PaletteBmpNeedsTheColoursItDeclares) {
  DecodedImage out;
  const std::string whole = PaletteBmp(2, 2);
  ASSERT_EQ(DecodeImageFile(whole.data(), whole.size(), &out), kOk);
  EXPECT_EQ(out.sourceFormat, kFmtX8R8G8B8);
  ASSERT_EQ(out.pixels.size(), 2u);
  EXPECT_EQ(out.pixels[0] & 0xFFFFFF, 0x0000FFu);  // index 1: blue
  EXPECT_EQ(out.pixels[1] & 0xFFFFFF, 0xFF0000u);  // index 0: red
  // The decoder refuses a file holding fewer entries than it declares, a count of zero, and a
  // count of 300.
  for (const std::string& damaged : {PaletteBmp(2, 1), PaletteBmp(0, 2), PaletteBmp(300, 2)}) {
    EXPECT_EQ(DecodeImageFile(damaged.data(), damaged.size(), &out), kInvalidData);
  }
}

TEST(ImageDecodeTest, DamagedFilesAreRefused) {
  const uint32_t argbMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  const std::string png = MakePng(3, 2, 6, Rgba(kPixels));
  const std::string bmp = EncodeBmp24(kPixels.data(), 3, 2);
  const std::string tga = MakeTga(3, 2, 32, false, kPixels);
  const std::string tgaRle = MakeTga(3, 2, 32, true, kPixels);
  const std::string jpeg = MakeGreyJpeg();
  std::string pngHuge = png;
  // Byte 16 is the high byte of the IHDR width: 8 signature bytes, then the chunk's 4-byte length
  // and 4-byte type.
  pngHuge[16] = 0x7F;  // IHDR width far above the limit
  std::string pngOverlongChunk = png;
  // Byte 33 is the high byte of the next chunk's length, past 8 signature bytes and the 25-byte
  // IHDR chunk.
  pngOverlongChunk[33] = 0x7F;  // the first chunk after IHDR claims 2 GB
  std::string bmpWide = bmp;
  // The BMP width is little-endian at byte 18. Setting byte 19 to 0x40 adds 16384 to the width of
  // 3.
  bmpWide[19] = 0x40;  // width 16387
  std::string tgaType = tga;
  // Byte 2 of a TGA header is the image type.
  tgaType[2] = 5;
  std::string ddsDx10 =
      DdsHeader(4, 4, MakeFourCC('D', 'X', '1', '0'), 0, nullptr) + std::string(64, '\0');
  std::string ddsVolume = DdsHeader(4, 4, 0, 32, argbMasks, 0x200000) + std::string(64, '\0');
  const uint32_t eightBit[4] = {0xE0, 0x1C, 0x3, 0};
  std::string dds8 = DdsHeader(4, 4, 0, 8, eightBit) + std::string(16, '\0');
  // 8193 pixels need 2049 DXT1 blocks of 8 bytes, and they are all present, so only the width is
  // at fault.
  std::string ddsWide = DdsHeader(8193, 1, kFmtDXT1, 0, nullptr) + std::string(8 * 2049, '\0');
  std::string ddsZero = DdsHeader(0, 4, kFmtDXT1, 0, nullptr) + std::string(8, '\0');

  // The grey jpeg with its AC table removed, and with a table that claims 257 codes.
  std::string jpegNoAc = jpeg;
  jpegNoAc.erase(jpeg.find(std::string("\xFF\xC4\x00\x14\x10", 5)), 22);
  std::string jpegBigTable = jpeg;
  jpegBigTable[jpeg.find(std::string("\xFF\xC4\x00\x14\x10", 5)) + 16] = '\xFF';
  std::string jpegLateTable =
      jpeg.substr(0, jpeg.size() - 2) + std::string("\xFF\xC4\x00\x14\x10\x40\x3F\x04", 8);

  const std::pair<const char*, std::string> cases[] = {
      {"jpeg scan without its table", jpegNoAc},
      {"jpeg table over 256 codes", jpegBigTable},
      {"jpeg table cut after the scan", jpegLateTable},
      {"empty", ""},
      {"text", "not an image at all"},
      {"png cut", png.substr(0, png.size() - 6)},
      {"png huge", pngHuge},
      {"png overlong chunk", pngOverlongChunk},
      {"bmp cut", bmp.substr(0, bmp.size() - 1)},
      {"bmp wide", bmpWide},
      {"tga cut", tga.substr(0, tga.size() - 1)},
      {"tga rle cut", tgaRle.substr(0, tgaRle.size() - 1)},
      {"tga bad type", tgaType},
      {"jpeg cut in a table", jpeg.substr(0, 30)},
      {"jpeg without frame", std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 12)},
      {"dds header only", DdsHeader(4, 4, kFmtDXT5, 0, nullptr)},
      {"dds block cut", DdsHeader(4, 4, kFmtDXT5, 0, nullptr) + std::string(15, '\0')},
      {"dds dx10", ddsDx10},
      {"dds volume", ddsVolume},
      {"dds 8 bit", dds8},
      {"dds wide", ddsWide},
      {"dds zero", ddsZero},
      {"dds short header", std::string("DDS ", 4) + std::string(60, '\0')},
  };
  // Each image starts with width 99, so the test can see that a refusal resets the output fields.
  for (const auto& [name, file] : cases) {
    DecodedImage image;
    image.width = 99;
    EXPECT_EQ(DecodeImageFile(file.data(), file.size(), &image), kInvalidData) << name;
    EXPECT_EQ(image.width, 0u) << name;
    EXPECT_TRUE(image.pixels.empty()) << name;
  }
}

TEST(PixelOpsTest, ResampleFilters) {
  const std::vector<uint32_t> src = {0xFF000000, 0xFF0000FF, 0x00FF0000, 0x00FF00FF,
                                     0xFF000000, 0xFF0000FF, 0x00FF0000, 0x00FF00FF};  // 4 x 2
  // Box-halving 4 x 2 to 2 x 1 averages each 2 x 2 block: alpha 0xFF or 0x00 is kept, and blue
  // averages to 0x80.
  const auto box = Resample(src.data(), 4, 2, 2, 1, kFilterBox);
  EXPECT_EQ(box, (std::vector<uint32_t>{0xFF000080, 0x00FF0080}));
  // The point filter picks the first pixel of each block.
  const auto point = Resample(src.data(), 4, 2, 2, 1, kFilterPoint);
  EXPECT_EQ(point, (std::vector<uint32_t>{0xFF000000, 0x00FF0000}));
  // With no filter and a wider target, the four source pixels are copied and the fifth is left
  // zero.
  const auto none = Resample(src.data(), 4, 2, 5, 1, kFilterNone);
  EXPECT_EQ(none, (std::vector<uint32_t>{0xFF000000, 0xFF0000FF, 0x00FF0000, 0x00FF00FF, 0}));
  // At an exact halving, linear gives the same result as box.
  const auto linear = Resample(src.data(), 4, 2, 2, 1, kFilterLinear);
  EXPECT_EQ(linear, (std::vector<uint32_t>{0xFF000080, 0x00FF0080}));
  // Resampling to the same size returns the source unchanged.
  EXPECT_EQ(Resample(src.data(), 4, 2, 4, 2, kFilterBox), src);
}

TEST(PixelOpsTest, ConversionsRoundTripThroughPitchedRows) {
  const uint32_t formats[] = {kFmtA8R8G8B8, kFmtX8R8G8B8, kFmtR8G8B8,   kFmtR5G6B5,
                              kFmtA1R5G5B5, kFmtA4R4G4B4, kFmtX1R5G5B5, kFmtA8};
  const std::vector<uint32_t> argb = {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0x00FFFFFF};
  for (uint32_t f : formats) {
    SCOPED_TRACE(f);
    const uint32_t bpp = ConvertibleBytesPerPixel(f);
    ASSERT_GT(bpp, 0u);
    // Three bytes of padding per row, so the pitch differs from the packed width; for 4-byte
    // formats it is 11.
    const int32_t pitch = static_cast<int32_t>(2 * bpp + 3);
    std::vector<uint8_t> bits(static_cast<size_t>(pitch) * 2, 0xEE);
    ASSERT_TRUE(WriteRows(bits.data(), pitch, f, 2, 2, argb.data()));
    EXPECT_EQ(bits[2 * bpp], 0xEE);  // the padding is not written
    std::vector<uint32_t> back(4);
    ASSERT_TRUE(ReadRows(bits.data(), pitch, f, 2, 2, back.data()));
    for (size_t i = 0; i < 4; ++i) {
      uint32_t want = argb[i];
      // Formats without alpha read back opaque, and A8 keeps only the alpha byte.
      if (!FormatHasAlpha(f)) want |= 0xFF000000u;
      if (f == kFmtA8) want &= 0xFF000000u;
      EXPECT_EQ(back[i], want) << i;
    }
  }
  uint32_t one = 0;
  // DXT1 has no row conversion, so WriteRows refuses it.
  EXPECT_FALSE(WriteRows(&one, 4, kFmtDXT1, 1, 1, &one));
}

TEST(PixelOpsTest, BmpWriterPadsRowsAndStoresBottomUp) {
  const std::string bmp = EncodeBmp24(kPixels.data(), 3, 2);
  // A row of 3 pixels at 3 bytes each is 9 bytes, padded to 12.
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // The bottom row comes first: pixel (0, 1) = 0x102030 as blue, green, red.
  EXPECT_EQ(static_cast<uint8_t>(bmp[54]), 0x30);
  // Byte 56 is the red byte of that first stored pixel.
  EXPECT_EQ(static_cast<uint8_t>(bmp[56]), 0x10);
  const DecodedImage image = Decode(bmp);
  // The written BMP decodes back to kPixels, with every alpha forced to 0xFF.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(image.pixels[i], kPixels[i] | 0xFF000000u) << i;
}

}  // namespace image_decode_test
