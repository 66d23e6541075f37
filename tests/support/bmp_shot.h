// Reads back a 24-bit screenshot the graphics device saved, for pixel checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

struct BmpShot {
  int32_t width = 0;
  int32_t height = 0;  // negative: rows stored top-down
  std::string bytes;

  // False when the file is missing or too short to hold a header.
  bool Load(const std::string& path) {
    bytes = TempDir::Read(path);
    if (bytes.size() < 54) return false;
    std::memcpy(&width, bytes.data() + 18, 4);
    std::memcpy(&height, bytes.data() + 22, 4);
    return true;
  }
  int32_t Rows() const { return height < 0 ? -height : height; }
  // 0xRRGGBB of pixel (x, y) counted from the top; 0xDEAD outside the data.
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t offset;
    std::memcpy(&offset, bytes.data() + 10, 4);
    const int32_t row = height < 0 ? y : Rows() - 1 - y;
    const size_t at = offset + static_cast<size_t>(row) * ((width * 3 + 3) & ~3) + x * 3;
    if (at + 3 > bytes.size()) return 0xDEAD;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
};

}  // namespace testing_support
