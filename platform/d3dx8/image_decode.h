// Image files decoded on the CPU: png, jpg, tga and bmp through stb_image, dds through our
// own reader (DXT1 to DXT5, uncompressed 16, 24 and 32 bits, cube maps). Every reader checks
// the file against the sizes it declares and refuses a bad one.
//
// The source format a file reports is the Direct3D format code of its own pixels:
//   - png, tga, bmp with an alpha channel (RGBA or grey-alpha pixels, a png transparency
//     chunk, a 32-bit tga, a 32-bit bmp): A8R8G8B8 (21);
//   - every other png, tga and bmp, and every jpg: X8R8G8B8 (22);
//   - dds: the format its header describes (DXT1..DXT5 as their four-character codes,
//     R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, A1R5G5B5, ... by bit count and masks; masks of
//     no known format report A8R8G8B8 or X8R8G8B8 at 32 bits, R8G8B8 at 24, A1R5G5B5 or
//     R5G6B5 at 16, by whether they carry alpha).
// Only A8R8G8B8 and DXT5 sources get hit masks, so an image is hit-tested by its alpha exactly
// when the file stores alpha in one of those two forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// Direct3D format codes as the files report them.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
constexpr uint32_t kFmtR8G8B8 = 20;
constexpr uint32_t kFmtA8R8G8B8 = 21;
constexpr uint32_t kFmtX8R8G8B8 = 22;
constexpr uint32_t kFmtR5G6B5 = 23;
constexpr uint32_t kFmtX1R5G5B5 = 24;
constexpr uint32_t kFmtA1R5G5B5 = 25;
constexpr uint32_t kFmtA4R4G4B4 = 26;
constexpr uint32_t kFmtA8 = 28;
constexpr uint32_t kFmtA8R3G3B2 = 29;
constexpr uint32_t kFmtX4R4G4B4 = 30;
constexpr uint32_t kFmtA2B10G10R10 = 31;
constexpr uint32_t kFmtA8B8G8R8 = 32;
constexpr uint32_t kFmtX8B8G8R8 = 33;
constexpr uint32_t kFmtG16R16 = 34;
constexpr uint32_t kFmtA2R10G10B10 = 35;
constexpr uint32_t kFmtDXT1 = MakeFourCC('D', 'X', 'T', '1');
constexpr uint32_t kFmtDXT2 = MakeFourCC('D', 'X', 'T', '2');
constexpr uint32_t kFmtDXT3 = MakeFourCC('D', 'X', 'T', '3');
constexpr uint32_t kFmtDXT4 = MakeFourCC('D', 'X', 'T', '4');
constexpr uint32_t kFmtDXT5 = MakeFourCC('D', 'X', 'T', '5');

// Image file kinds, numbered as the utility library numbers them.
enum FileKind : uint32_t { kFileBmp = 0, kFileJpg = 1, kFileTga = 2, kFilePng = 3, kFileDds = 4 };

// Result codes: success, and the utility library's "invalid data".
constexpr int32_t kOk = 0;
constexpr int32_t kInvalidData = static_cast<int32_t>(0x88760B59u);

// Largest side accepted; larger files are refused as damaged.
constexpr uint32_t kMaxImageSide = 8192;

struct DecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t sourceFormat = 0;
  FileKind fileKind = kFileBmp;
  uint32_t mipLevels = 1;
  bool cubeMap = false;
  // width x height pixels 0xAARRGGBB, top row first (the first face of a cube map).
  std::vector<uint32_t> pixels;
};

// Decodes a whole file held in memory. Returns kOk or kInvalidData; on failure the image is
// left empty.
int32_t DecodeImageFile(const void* data, size_t size, DecodedImage* out);

// The DDS reader alone (the file starts with "DDS ").
int32_t DecodeDds(const uint8_t* data, size_t size, DecodedImage* out);

// True when the bytes start like a DDS cube map: "DDS " and bit 0x200 of the word at byte 112.
bool IsDdsCubeMap(const void* data, size_t size);

}  // namespace d3dx
