// The chunk layout of a PNG file, checked before a decoder sees the bytes: the decoder takes
// chunk lengths as sizes to reserve and copy, so a length the file cannot hold, or an empty
// data chunk (copied from a buffer it never made), must not reach it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct PngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  bool hasAlpha = false;  // an alpha channel or a transparency chunk
};

// True when the bytes hold the PNG signature, then chunks each inside the file: IHDR first
// (13 bytes, both sides at least 1), at least one IDAT and no empty one, up to IEND.
bool CheckPngLayout(const uint8_t* data, size_t size, PngLayout* layout);

}  // namespace platform
