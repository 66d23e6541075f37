// CPU pixel work of the utility library: format conversion to and from 0xAARRGGBB,
// filtered resampling, and the 24-bit BMP writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

// Bytes per pixel of a format the conversions handle; 0 when they do not handle it.
uint32_t ConvertibleBytesPerPixel(uint32_t format);
// Whether a format keeps an alpha channel (DXT1 counts: it has transparent texels).
bool FormatHasAlpha(uint32_t format);

// Rows of pixels between a locked surface (rows `pitch` bytes apart) and packed ARGB words.
// False, touching nothing, for a format the conversions do not handle.
bool ReadRows(const void* bits, int32_t pitch, uint32_t format, uint32_t width, uint32_t height,
              uint32_t* argb);
bool WriteRows(void* bits, int32_t pitch, uint32_t format, uint32_t width, uint32_t height,
               const uint32_t* argb);

// Filters, numbered as the utility library numbers them (the low byte of a filter word).
enum Filter : uint32_t {
  kFilterNone = 1,
  kFilterPoint = 2,
  kFilterLinear = 3,
  kFilterTriangle = 4,
  kFilterBox = 5,
};

// Resamples a packed ARGB image to another size. None copies the overlap and leaves the rest
// transparent black; point takes the nearest texel; linear blends the four nearest; box and
// triangle average the texels each target pixel covers (a 2x2 block when halving).
std::vector<uint32_t> Resample(const uint32_t* src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t dstWidth, uint32_t dstHeight, uint32_t filter);

// A 24-bit bottom-up BMP of packed ARGB pixels (alpha dropped).
std::string EncodeBmp24(const uint32_t* argb, uint32_t width, uint32_t height);

}  // namespace d3dx
