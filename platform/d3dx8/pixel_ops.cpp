/*
 * Converts single texels between the byte layouts of the Direct3D formats it knows and packed
 * 0xAARRGGBB words, resizes packed images and writes them as 24-bit BMP files. ReadRows and
 * WriteRows size each texel with ConvertibleBytesPerPixel and pass it through Decode or Encode,
 * which widen or narrow channels with Expand and Reduce. Resample picks a strategy per target
 * pixel from the low byte of the filter word: Lerp blends for linear, and Average serves box and
 * triangle. No state is kept between calls; each function works only on the buffers handed to it.
 */
#include "platform/d3dx8/pixel_ops.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/d3dx8/image_decode.h"

namespace d3dx {

namespace {

// Widens an n-bit channel to 0..255, rounding to nearest by adding half of max before dividing. At
// 5 bits, 31 gives 255 and 16 gives (4080 + 15) / 31 = 132. Zero bits would make max 0 and divide
// by zero, hence the early 0.
uint32_t Expand(uint32_t value, uint32_t bits) {
  if (bits == 0) return 0;
  const uint32_t max = (1u << bits) - 1;
  return (value * 255 + max / 2) / max;
}

// Narrows an 8-bit channel to n bits with rounding, the inverse of Expand. At 5 bits, 132 gives
// (4092 + 127) / 255 = 16, so a 5-bit value survives a round trip. Callers pass 2 to 6 bits.
uint32_t Reduce(uint32_t value8, uint32_t bits) {
  const uint32_t max = (1u << bits) - 1;
  return (value8 * max + 127) / 255;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Reads one texel at p and returns 0xAARRGGBB. Byte-addressed formats are handled first, and the
// rest are 16-bit words stored low byte first. Formats without alpha report alpha 255, and a
// format neither switch knows gives 0, transparent black.
uint32_t Decode(uint32_t format, const uint8_t* p) {
  switch (format) {
    case kFmtA8R8G8B8:
      // In memory the bytes run B, G, R, A. The last byte is made unsigned before the shift,
      // because an int shifted left by 24 overflows for bytes of 128 and up.
      return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
    case kFmtX8R8G8B8:
    case kFmtR8G8B8:
      return Argb(255, p[2], p[1], p[0]);
    case kFmtA8B8G8R8:
      return Argb(p[3], p[0], p[1], p[2]);
    case kFmtX8B8G8R8:
      return Argb(255, p[0], p[1], p[2]);
    case kFmtA8:
      return Argb(p[0], 0, 0, 0);
    case 50:  // L8
      return Argb(255, p[0], p[0], p[0]);
    case 51:  // A8L8
      return Argb(p[1], p[0], p[0], p[0]);
    case 27:  // R3G3B2
      // Red is the top three bits, green the next three and blue the low two, so 0xE0 gives red
      // 255, green 0 and blue 0.
      return Argb(255, Expand(p[0] >> 5, 3), Expand((p[0] >> 2) & 7, 3), Expand(p[0] & 3, 2));
    default:
      break;
  }
  const uint32_t v = p[0] | (p[1] << 8);
  switch (format) {
    case kFmtR5G6B5:
      return Argb(255, Expand(v >> 11, 5), Expand((v >> 5) & 63, 6), Expand(v & 31, 5));
    case kFmtX1R5G5B5:
      return Argb(255, Expand((v >> 10) & 31, 5), Expand((v >> 5) & 31, 5), Expand(v & 31, 5));
    case kFmtA1R5G5B5:
      return Argb((v & 0x8000) ? 255 : 0, Expand((v >> 10) & 31, 5), Expand((v >> 5) & 31, 5),
                  Expand(v & 31, 5));
    case kFmtA4R4G4B4:
      return Argb(Expand(v >> 12, 4), Expand((v >> 8) & 15, 4), Expand((v >> 4) & 15, 4),
                  Expand(v & 15, 4));
    case kFmtX4R4G4B4:
      return Argb(255, Expand((v >> 8) & 15, 4), Expand((v >> 4) & 15, 4), Expand(v & 15, 4));
    case kFmtA8R3G3B2:
      return Argb(v >> 8, Expand((v >> 5) & 7, 3), Expand((v >> 2) & 7, 3), Expand(v & 3, 2));
    default:
      return 0;
  }
}

// Writes one 0xAARRGGBB colour at p in the byte order Decode reads. Byte-addressed formats return
// inside the switch, and 16-bit formats build v and share the low-byte-first store at the end. A
// format not listed writes nothing. X formats store their spare bits fully set.
void Encode(uint32_t format, uint32_t c, uint8_t* p) {
  const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  uint32_t v = 0;
  switch (format) {
    case kFmtA8R8G8B8:
    case kFmtX8R8G8B8:
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      p[3] = static_cast<uint8_t>(format == kFmtA8R8G8B8 ? a : 255);
      return;
    case kFmtR8G8B8:
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      return;
    case kFmtA8B8G8R8:
    case kFmtX8B8G8R8:
      p[0] = static_cast<uint8_t>(r);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(b);
      p[3] = static_cast<uint8_t>(format == kFmtA8B8G8R8 ? a : 255);
      return;
    case kFmtA8:
      p[0] = static_cast<uint8_t>(a);
      return;
    case 50:  // L8: Rec. 601 luma
      // The weights are in thousandths and the 500 rounds, so white gives (255 × 1000 + 500) /
      // 1000 = 255.
      p[0] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      return;
    case 51:  // A8L8
      p[0] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      p[1] = static_cast<uint8_t>(a);
      return;
    case 27:  // R3G3B2
      p[0] = static_cast<uint8_t>((Reduce(r, 3) << 5) | (Reduce(g, 3) << 2) | Reduce(b, 2));
      return;
    case kFmtR5G6B5:
      v = (Reduce(r, 5) << 11) | (Reduce(g, 6) << 5) | Reduce(b, 5);
      break;
    case kFmtX1R5G5B5:
      v = 0x8000 | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5);
      break;
    case kFmtA1R5G5B5:
      // Alpha is thresholded at half: 128 and above sets the bit, and 127 leaves the texel
      // transparent.
      v = (a >= 128 ? 0x8000 : 0) | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5);
      break;
    case kFmtA4R4G4B4:
    case kFmtX4R4G4B4:
      v = ((format == kFmtA4R4G4B4 ? Reduce(a, 4) : 15) << 12) | (Reduce(r, 4) << 8) |
          (Reduce(g, 4) << 4) | Reduce(b, 4);
      break;
    case kFmtA8R3G3B2:
      v = (a << 8) | (Reduce(r, 3) << 5) | (Reduce(g, 3) << 2) | Reduce(b, 2);
      break;
    default:
      return;
  }
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Takes the mean of each byte channel over [x0, x1) × [y0, y1), rounded by adding n / 2. The
// 64-bit sums keep large regions from overflowing. The region must not be empty, and Resample's
// clamps make sure of that. For example, alpha values 255, 255, 0 and 0 over a 2 × 2 block give
// (510 + 2) / 4 = 128.
uint32_t Average(const uint32_t* src, uint32_t srcWidth, uint32_t x0, uint32_t x1, uint32_t y0,
                 uint32_t y1) {
  uint64_t sum[4] = {0, 0, 0, 0};
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      const uint32_t c = src[static_cast<size_t>(y) * srcWidth + x];
      for (int i = 0; i < 4; ++i) sum[i] += (c >> (8 * i)) & 0xFF;
    }
  }
  const uint64_t n = uint64_t{x1 - x0} * (y1 - y0);
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) out |= static_cast<uint32_t>((sum[i] + n / 2) / n) << (8 * i);
  return out;
}

// Blends each byte channel separately as a + (b − a) × t, rounded by lround. With t in [0, 1] each
// result stays within 0..255, so no channel spills into the next. 0 and 255 at t = 0.5 give 128.
uint32_t Lerp(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int i = 0; i < 32; i += 8) {
    const float ca = static_cast<float>((a >> i) & 0xFF);
    const float cb = static_cast<float>((b >> i) & 0xFF);
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << i;
  }
  return out;
}

}  // namespace

// The DXT, 10-bit and G16R16 formats are absent, so ReadRows and WriteRows refuse them.
uint32_t ConvertibleBytesPerPixel(uint32_t format) {
  switch (format) {
    case kFmtA8R8G8B8:
    case kFmtX8R8G8B8:
    case kFmtA8B8G8R8:
    case kFmtX8B8G8R8:
      return 4;
    case kFmtR8G8B8:
      return 3;
    case kFmtR5G6B5:
    case kFmtX1R5G5B5:
    case kFmtA1R5G5B5:
    case kFmtA4R4G4B4:
    case kFmtX4R4G4B4:
    case kFmtA8R3G3B2:
    case 51:  // A8L8
      return 2;
    case kFmtA8:
    case 27:  // R3G3B2
    case 50:  // L8
      return 1;
    default:
      return 0;
  }
}

// Answers for the format itself, whether or not it can be converted: DXT and the 10-bit formats
// count here.
bool FormatHasAlpha(uint32_t format) {
  switch (format) {
    case kFmtA8R8G8B8:
    case kFmtA1R5G5B5:
    case kFmtA4R4G4B4:
    case kFmtA8:
    case kFmtA8R3G3B2:
    case kFmtA2B10G10R10:
    case kFmtA8B8G8R8:
    case kFmtA2R10G10B10:
    case 51:  // A8L8
    case kFmtDXT1:
    case kFmtDXT2:
    case kFmtDXT3:
    case kFmtDXT4:
    case kFmtDXT5:
      return true;
    default:
      return false;
  }
}

bool ReadRows(const void* bits, int32_t pitch, uint32_t format, uint32_t width, uint32_t height,
              uint32_t* argb) {
  const uint32_t bpp = ConvertibleBytesPerPixel(format);
  if (bpp == 0 || !bits) return false;
  for (uint32_t y = 0; y < height; ++y) {
    // y is widened to ptrdiff_t before the multiply. A negative pitch then walks a bottom-up
    // surface upward instead of wrapping in unsigned arithmetic.
    const auto* row = static_cast<const uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch;
    for (uint32_t x = 0; x < width; ++x) {
      argb[static_cast<size_t>(y) * width + x] = Decode(format, row + x * bpp);
    }
  }
  return true;
}

bool WriteRows(void* bits, int32_t pitch, uint32_t format, uint32_t width, uint32_t height,
               const uint32_t* argb) {
  const uint32_t bpp = ConvertibleBytesPerPixel(format);
  if (bpp == 0 || !bits) return false;
  // A packed ARGB word in memory is already an A8R8G8B8 texel on a little-endian machine:
  // rows go across whole (X8R8G8B8 only forces the alpha byte).
  const bool sameLayout = std::endian::native == std::endian::little &&
                          (format == kFmtA8R8G8B8 || format == kFmtX8R8G8B8);
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch;
    const uint32_t* in = argb + static_cast<size_t>(y) * width;
    if (sameLayout && format == kFmtA8R8G8B8) {
      std::memcpy(row, in, size_t{width} * 4);
    } else if (sameLayout) {
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t c = in[x] | 0xFF000000u;
        std::memcpy(row + size_t{x} * 4, &c, 4);
      }
    } else {
      for (uint32_t x = 0; x < width; ++x) Encode(format, in[x], row + x * bpp);
    }
  }
  return true;
}

// The result has dstWidth × dstHeight words and starts zero-filled. An empty source or target
// returns it that way, and a same-size request is copied whatever the filter.
std::vector<uint32_t> Resample(const uint32_t* src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t dstWidth, uint32_t dstHeight, uint32_t filter) {
  std::vector<uint32_t> out(static_cast<size_t>(dstWidth) * dstHeight, 0);
  if (srcWidth == 0 || srcHeight == 0 || out.empty()) return out;
  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    std::memcpy(out.data(), src, out.size() * sizeof(uint32_t));
    return out;
  }
  // Only the low byte selects the filter, so 0x10005 still counts as box. Any unmatched value also
  // falls through to box.
  filter &= 0xFF;
  for (uint32_t y = 0; y < dstHeight; ++y) {
    for (uint32_t x = 0; x < dstWidth; ++x) {
      uint32_t c = 0;
      if (filter == kFilterNone) {
        if (x < srcWidth && y < srcHeight) c = src[static_cast<size_t>(y) * srcWidth + x];
      } else if (filter == kFilterPoint) {
        // Picks the nearest texel by integer scaling, using a 64-bit product so x × srcWidth
        // cannot overflow. Halving 4 to 2, target x = 1 reads source x = 2.
        const uint32_t sx = static_cast<uint32_t>(uint64_t{x} * srcWidth / dstWidth);
        const uint32_t sy = static_cast<uint32_t>(uint64_t{y} * srcHeight / dstHeight);
        c = src[static_cast<size_t>(sy) * srcWidth + sx];
      } else if (filter == kFilterLinear) {
        // Maps target pixel centres to source coordinates and clamps them to the edge texels.
        // Halving 4 to 2, x = 0 maps to 0.5 × 4 / 2 − 0.5 = 0.5, an even blend of texels 0 and 1.
        const float fx = std::clamp((x + 0.5f) * srcWidth / dstWidth - 0.5f, 0.0f,
                                    static_cast<float>(srcWidth - 1));
        const float fy = std::clamp((y + 0.5f) * srcHeight / dstHeight - 0.5f, 0.0f,
                                    static_cast<float>(srcHeight - 1));
        const uint32_t x0 = static_cast<uint32_t>(fx), y0 = static_cast<uint32_t>(fy);
        const uint32_t x1 = std::min(x0 + 1, srcWidth - 1), y1 = std::min(y0 + 1, srcHeight - 1);
        const float tx = fx - x0, ty = fy - y0;
        const uint32_t top =
            Lerp(src[size_t{y0} * srcWidth + x0], src[size_t{y0} * srcWidth + x1], tx);
        const uint32_t bot =
            Lerp(src[size_t{y1} * srcWidth + x0], src[size_t{y1} * srcWidth + x1], tx);
        c = Lerp(top, bot, ty);
      } else {
        // Box (and triangle, and the default): average the covered texels.
        const uint32_t x0 = static_cast<uint32_t>(uint64_t{x} * srcWidth / dstWidth);
        const uint32_t y0 = static_cast<uint32_t>(uint64_t{y} * srcHeight / dstHeight);
        // The start of the covered span rounds down and its end rounds up. Halving 4 to 2, x = 1
        // gives texels [2, 4). Enlarging 2 to 4, x = 1 gives x1 = 7 / 4 = 1, so it covers texel 0
        // alone.
        uint32_t x1 = static_cast<uint32_t>((uint64_t{x + 1} * srcWidth + dstWidth - 1) / dstWidth);
        uint32_t y1 =
            static_cast<uint32_t>((uint64_t{y + 1} * srcHeight + dstHeight - 1) / dstHeight);
        // Keeps at least one texel in the span, as Average needs, and keeps the end inside the
        // source.
        x1 = std::clamp(x1, x0 + 1, srcWidth);
        y1 = std::clamp(y1, y0 + 1, srcHeight);
        c = Average(src, srcWidth, x0, x1, y0, y1);
      }
      out[static_cast<size_t>(y) * dstWidth + x] = c;
    }
  }
  return out;
}

// Pads each row to a multiple of four bytes, so width 3 takes 9 bytes stored as 12. The 54-byte
// header is the 14-byte file header plus the 40-byte info header. Fields left at zero, such as
// compression, mean uncompressed RGB, and padding stays zero from the initial fill.
std::string EncodeBmp24(const uint32_t* argb, uint32_t width, uint32_t height) {
  const uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * height;
  const uint32_t fileBytes = 54 + imageBytes;
  std::string out(fileBytes, '\0');
  auto* p = reinterpret_cast<uint8_t*>(out.data());
  auto put16 = [&](size_t at, uint32_t v) {
    p[at] = static_cast<uint8_t>(v);
    p[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  p[0] = 'B';
  p[1] = 'M';
  put32(2, fileBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  // A positive height marks the file bottom-up, which is why source row y lands at height − 1 − y.
  put32(22, height);
  put16(26, 1);
  put16(28, 24);
  put32(34, imageBytes);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = p + 54 + static_cast<size_t>(height - 1 - y) * rowBytes;
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t c = argb[static_cast<size_t>(y) * width + x];
      row[x * 3] = static_cast<uint8_t>(c);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return out;
}

}  // namespace d3dx
