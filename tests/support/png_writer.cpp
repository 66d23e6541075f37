/*
 * Encodes 0xAARRGGBB pixels as a minimal PNG. Each row gets filter byte 0 and its pixels reordered
 * to R, G, B, A, and the whole buffer is deflated by zlib's compress into one IDAT chunk. Chunk
 * frames IHDR, IDAT and an empty IEND after the eight-byte signature, and Put32 writes every
 * length and CRC big-endian. The file is opened only after all of it is built, so a compression
 * failure leaves no file behind.
 */
#include "support/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace testing_support {
namespace {

// Most significant byte first: 0x12345678 is pushed as 12 34 56 78.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length counts only the data, but the CRC covers the four type bytes and the data, so `start`
// is taken after the length is written; `type` must point at four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint32_t* argb) {
  // Non-positive sizes or a null pixel pointer are refused before anything is allocated.
  if (width <= 0 || height <= 0 || !argb) return false;
  // Each row: filter byte 0, then RGBA.
  // Through a plain pointer: screenshots have a million pixels, and tests are built without
  // optimisation.
  std::vector<uint8_t> raw(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4));
  // `out` and `in` only move forward; each row writes 1 + 4 * width bytes, which is exactly what
  // `raw` was sized for.
  uint8_t* out = raw.data();
  const uint32_t* in = argb;
  for (int y = 0; y < height; ++y) {
    *out++ = 0;
    for (const uint32_t* end = in + width; in != end; ++in) {
      const uint32_t p = *in;
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p);
      *out++ = static_cast<uint8_t>(p >> 24);
    }
  }
  // compressBound gives the worst-case output size; compress then overwrites packedSize with the
  // size it really used, which the resize below keeps.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
    return false;
  }
  packed.resize(packedSize);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose is checked as well, because buffered bytes are only flushed there; true needs both the
  // write and the close to succeed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace testing_support
