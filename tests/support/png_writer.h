// Writes 32-bit pictures as PNG files for a person to look at.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// Pixels are 0xAARRGGBB, rows from the top, `width` pixels per row. False when the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint32_t* argb);

}  // namespace testing_support
