/*
 * Walks a PNG's chunks after the signature, reading each big-endian length and checking that the
 * whole chunk fits before looking inside it. It records the IHDR size and alpha as it goes and
 * stops at IEND.
 */
#include "platform/kernel/png_chunks.h"

#include <cstring>

namespace platform {

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool TypeIs(const uint8_t* type, const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

}  // namespace

bool CheckPngLayout(const uint8_t* data, size_t size, PngLayout* layout) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
  PngLayout found;
  size_t pos = 8;
  bool first = true;
  bool imageData = false;
  while (true) {
    // Length, type, body and CRC must all lie inside the file.
    if (size - pos < 12) return false;
    const uint32_t length = Be32(data + pos);
    // This subtracts from size rather than adding to pos, so it cannot overflow. pos stays at most
    // size, because each step adds only a length already checked to fit.
    if (length > size - pos - 12) return false;
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    if (first) {
      if (!TypeIs(type, "IHDR") || length != 13) return false;
      found.width = Be32(body);
      found.height = Be32(body + 4);
      if (found.width == 0 || found.height == 0) return false;
      // Byte 9 of IHDR, after width, height and bit depth, is the colour type; types 4 and 6 carry
      // alpha.
      const uint8_t colourType = body[9];
      found.hasAlpha = colourType == 4 || colourType == 6;
      first = false;
    } else if (TypeIs(type, "IDAT")) {
      if (length == 0) return false;
      imageData = true;
    } else if (TypeIs(type, "tRNS")) {
      found.hasAlpha = true;
    } else if (TypeIs(type, "IEND")) {
      // The layout is written only on success; chunks of other types are stepped over unread.
      if (!imageData) return false;
      *layout = found;
      return true;
    }
    pos += 12 + static_cast<size_t>(length);
  }
}

}  // namespace platform
