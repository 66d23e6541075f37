// PNG pictures inside the program's own files (icons, and pictures embedded in cursor files),
// read with the one PNG decoder of this library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// True when the bytes start with the PNG signature.
bool IsPngPicture(const uint8_t* data, size_t size);

// Decodes a PNG picture into rows of 0xAARRGGBB, top row first; false (nothing changed) for
// damaged data or a side above maxSide.
bool DecodePngArgb(const uint8_t* data, size_t size, int32_t maxSide, int32_t* width,
                   int32_t* height, std::vector<uint32_t>* argb);

}  // namespace platform
