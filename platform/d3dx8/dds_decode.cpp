// DDS files: a 4-byte magic, a 124-byte header, then for each face (one, or the faces a cube
// map lists) its mip chain. Only the top level of the first face is decoded; the rest must
// still be present for the file to count as whole.
#include <bit>
#include <cstring>

#include "platform/d3dx8/image_decode.h"
#include "platform/kernel/byte_reader.h"

namespace d3dx {

namespace {

constexpr uint32_t kDdsMagic = 0x20534444u;  // "DDS "
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kDataOffset = 128;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;

// What DecodeDds learns from the pixel-format header: a compressed file needs only its format and
// block size, and an uncompressed file needs its bit count and four masks, which may be zero.
struct Layout {
  uint32_t format = 0;
  bool compressed = false;
  uint32_t blockBytes = 0;           // compressed
  uint32_t bitCount = 0;             // uncompressed
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// Size of one mip level. Compressed data is stored in whole 4x4 blocks, so a 10x6 DXT1 level takes
// 3*2 blocks of 8 bytes, 48 in all. Uncompressed rows are rounded up to whole bytes with no
// further padding, so a 24-bit row 5 pixels wide takes 15 bytes.
uint64_t LevelBytes(const Layout& l, uint64_t w, uint64_t h) {
  if (l.compressed) return ((w + 3) / 4) * ((h + 3) / 4) * l.blockBytes;
  return ((w * l.bitCount + 7) / 8) * h;
}

// Picks the format reported for an uncompressed file. The bit count and all four masks must match
// a table row exactly. Otherwise the format falls back by bit count and alpha, while decoding
// still follows the file's own masks.
uint32_t KnownFormat(uint32_t bits, const uint32_t m[4]) {
  struct Entry {
    uint32_t bits, r, g, b, a, format;
  };
  static const Entry kTable[] = {
      {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kFmtA8R8G8B8},
      {32, 0xFF0000, 0xFF00, 0xFF, 0, kFmtX8R8G8B8},
      {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, kFmtA8B8G8R8},
      {32, 0xFF, 0xFF00, 0xFF0000, 0, kFmtX8B8G8R8},
      {32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, kFmtA2R10G10B10},
      {32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, kFmtA2B10G10R10},
      {32, 0xFFFF, 0xFFFF0000, 0, 0, kFmtG16R16},
      {24, 0xFF0000, 0xFF00, 0xFF, 0, kFmtR8G8B8},
      {16, 0xF800, 0x7E0, 0x1F, 0, kFmtR5G6B5},
      {16, 0x7C00, 0x3E0, 0x1F, 0x8000, kFmtA1R5G5B5},
      {16, 0x7C00, 0x3E0, 0x1F, 0, kFmtX1R5G5B5},
      {16, 0xF00, 0xF0, 0xF, 0xF000, kFmtA4R4G4B4},
      {16, 0xF00, 0xF0, 0xF, 0, kFmtX4R4G4B4},
      {16, 0xE0, 0x1C, 0x3, 0xFF00, kFmtA8R3G3B2},
  };
  for (const Entry& e : kTable) {
    if (e.bits == bits && e.r == m[0] && e.g == m[1] && e.b == m[2] && e.a == m[3]) {
      return e.format;
    }
  }
  const bool alpha = m[3] != 0;
  if (bits == 32) return alpha ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
  if (bits == 24) return kFmtR8G8B8;
  return alpha ? kFmtA1R5G5B5 : kFmtR5G6B5;
}

// Scales the masked field of a pixel to 8 bits; an empty mask gives the fallback.
uint32_t Channel(uint32_t pixel, uint32_t mask, uint32_t fallback) {
  if (mask == 0) return fallback;
  // The shift puts the field at bit 0, and the number of set bits is the field width.
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t value = (pixel & mask) >> shift;
  // A field of 8 bits or more keeps its top 8 bits, so a 10-bit value is shifted right by 2.
  if (bits >= 8) return value >> (bits - 8);
  const uint32_t max = (1u << bits) - 1;
  // Narrower fields are rescaled with rounding so that the largest value becomes 255. For a 6-bit
  // mask, a value of 63 gives 255 and 31 gives (7905+31)/63 = 125.
  return (value * 255 + max / 2) / max;
}

void DecodeUncompressed(const uint8_t* src, const Layout& l, uint32_t w, uint32_t h,
                        uint32_t* out) {
  // Pixels are read as bitCount/8 little-endian bytes, and rows are packed back to back, which
  // matches LevelBytes.
  const uint32_t bytes = l.bitCount / 8;
  const size_t pitch = static_cast<size_t>(w) * bytes;
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = src + y * pitch;
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + x * bytes;
      uint32_t v = 0;
      for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t{p[i]} << (8 * i);
      const uint32_t r = Channel(v, l.masks[0], 0);
      const uint32_t g = Channel(v, l.masks[1], 0);
      const uint32_t b = Channel(v, l.masks[2], 0);
      // With no alpha mask, every pixel is opaque (255).
      const uint32_t a = Channel(v, l.masks[3], 255);
      out[static_cast<size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

// Each 5- or 6-bit field is widened by repeating its top bits in the new low bits, so 31 in a
// 5-bit field becomes 248|7 = 255.
uint32_t Expand565(uint32_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Weighted average of the three low bytes, each taken separately. The top byte is left at zero, so
// callers OR in the alpha afterwards.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    const uint32_t ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
    out |= ((ca * wa + cb * wb) / div) << s;
  }
  return out;
}

// The four colours of a block (RGB only, alpha in the top byte).
void BlockColors(const uint8_t* block, bool fourAlways, uint32_t colors[4]) {
  const uint32_t c0 = block[0] | (block[1] << 8);
  const uint32_t c1 = block[2] | (block[3] << 8);
  const uint32_t e0 = Expand565(c0), e1 = Expand565(c1);
  colors[0] = e0 | 0xFF000000u;
  colors[1] = e1 | 0xFF000000u;
  // DXT2 to DXT5 always use four colours. DXT1 uses four only when the first endpoint is
  // numerically greater; otherwise it uses three colours plus transparent black.
  if (fourAlways || c0 > c1) {
    colors[2] = Mix(e0, e1, 2, 1, 3) | 0xFF000000u;
    colors[3] = Mix(e0, e1, 1, 2, 3) | 0xFF000000u;
  } else {
    colors[2] = Mix(e0, e1, 1, 1, 2) | 0xFF000000u;
    colors[3] = 0;  // transparent black
  }
}

void DecodeCompressed(const uint8_t* src, uint32_t format, uint32_t w, uint32_t h, uint32_t* out) {
  const bool dxt1 = format == kFmtDXT1;
  const bool explicitAlpha = format == kFmtDXT2 || format == kFmtDXT3;
  const bool premultiplied = format == kFmtDXT2 || format == kFmtDXT4;
  const uint32_t blockBytes = dxt1 ? 8 : 16;
  const uint32_t bw = (w + 3) / 4, bh = (h + 3) / 4;
  for (uint32_t by = 0; by < bh; ++by) {
    for (uint32_t bx = 0; bx < bw; ++bx) {
      const uint8_t* block = src + (static_cast<size_t>(by) * bw + bx) * blockBytes;
      const uint8_t* colorBlock = dxt1 ? block : block + 8;
      uint32_t colors[4];
      BlockColors(colorBlock, !dxt1, colors);
      uint32_t alphas[8] = {0};
      // A DXT4/5 block starts with two alpha endpoints and a 48-bit table of 3-bit indices. With
      // a0=200 and a1=60, alphas[2] = (6*200+60)/7 = 180.
      if (!dxt1 && !explicitAlpha) {
        const uint32_t a0 = block[0], a1 = block[1];
        alphas[0] = a0;
        alphas[1] = a1;
        if (a0 > a1) {
          for (uint32_t i = 1; i < 7; ++i) alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        } else {
          for (uint32_t i = 1; i < 5; ++i) alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
          alphas[6] = 0;
          alphas[7] = 255;
        }
      }
      uint64_t alphaBits = 0;
      for (int i = 0; i < 6; ++i) alphaBits |= uint64_t{block[2 + i]} << (8 * i);
      uint32_t indices = 0;
      // The 2-bit colour indices sit after the two endpoints, in bytes 4 to 7 of the colour block.
      // Pixel i uses bits 2i and 2i+1.
      platform::ReadU32At(colorBlock, 8, 4, &indices);
      for (uint32_t py = 0; py < 4; ++py) {
        const uint32_t y = by * 4 + py;
        // Blocks on the right or bottom edge may reach past the image, and those pixels are
        // dropped.
        if (y >= h) break;
        for (uint32_t px = 0; px < 4; ++px) {
          const uint32_t x = bx * 4 + px;
          if (x >= w) break;
          const uint32_t i = py * 4 + px;
          uint32_t c = colors[(indices >> (2 * i)) & 3];
          if (!dxt1) {
            uint32_t a;
            if (explicitAlpha) {
              // DXT2/3 store 4 bits of alpha per pixel, with the lower nibble holding the even
              // pixel. Multiplying by 17 maps 15 to 255.
              const uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
              a = nibble * 17;
            } else {
              a = alphas[(alphaBits >> (3 * i)) & 7];
            }
            c = (c & 0xFFFFFF) | (a << 24);
            // Premultiplied colour is divided back by alpha with rounding and capped at 255. For
            // example, a=128 and a channel of 64 gives (16320+64)/128 = 128. Alpha values of 0 and
            // 255 leave the colour as stored.
            if (premultiplied && a > 0 && a < 255) {
              uint32_t rgb = 0;
              for (int s = 0; s < 24; s += 8) {
                const uint32_t v = (((c >> s) & 0xFF) * 255 + a / 2) / a;
                rgb |= (v > 255 ? 255 : v) << s;
              }
              c = (c & 0xFF000000u) | rgb;
            }
          }
          out[static_cast<size_t>(y) * w + x] = c;
        }
      }
    }
  }
}

}  // namespace

int32_t DecodeDds(const uint8_t* d, size_t size, DecodedImage* out) {
  *out = DecodedImage();
  if (size < kDataOffset) return kInvalidData;
  // The header's fields, by their offsets from the start of the file.
  platform::ByteReader in(d, kDataOffset);
  // The reader covers only the 128 header bytes. All fields are read first and checked afterwards.
  const uint32_t magic = in.U32();
  const uint32_t headerSize = in.U32();
  const uint32_t flags = in.U32();
  const uint32_t height = in.U32();
  const uint32_t width = in.U32();
  in.Seek(28);
  const uint32_t mipField = in.U32();
  in.Seek(80);
  const uint32_t pfFlags = in.U32();
  const uint32_t fourCC = in.U32();
  const uint32_t rgbBitCount = in.U32();
  uint32_t masks[4];  // red, green, blue, alpha
  for (uint32_t& m : masks) m = in.U32();
  in.Seek(112);
  const uint32_t caps2 = in.U32();
  // Only a header of exactly 124 bytes is accepted, and the volume check below refuses 3D
  // textures.
  if (magic != kDdsMagic || headerSize != kHeaderSize) return kInvalidData;
  if (width < 1 || width > kMaxImageSide || height < 1 || height > kMaxImageSide) {
    return kInvalidData;
  }
  if (caps2 & kCaps2Volume) return kInvalidData;

  Layout layout;
  if (pfFlags & kPfFourCC) {
    if (fourCC != kFmtDXT1 && fourCC != kFmtDXT2 && fourCC != kFmtDXT3 && fourCC != kFmtDXT4 &&
        fourCC != kFmtDXT5) {
      return kInvalidData;
    }
    layout.format = fourCC;
    layout.compressed = true;
    layout.blockBytes = fourCC == kFmtDXT1 ? 8 : 16;
  } else if (pfFlags & kPfRgb) {
    layout.bitCount = rgbBitCount;
    if (layout.bitCount != 16 && layout.bitCount != 24 && layout.bitCount != 32) {
      return kInvalidData;
    }
    for (int i = 0; i < 3; ++i) layout.masks[i] = masks[i];
    // The alpha mask counts only when the header flags alpha pixels. Otherwise it is zero, and the
    // image decodes as opaque.
    layout.masks[3] = (pfFlags & kPfAlphaPixels) ? masks[3] : 0;
    if (layout.bitCount < 32) {
      // Masks are cut to the pixel's width, so bits beyond 16 or 24 bits cannot select anything.
      const uint32_t fits = (1u << layout.bitCount) - 1;
      for (uint32_t& m : layout.masks) m &= fits;
    }
    layout.format = KnownFormat(layout.bitCount, layout.masks);
  } else {
    return kInvalidData;
  }

  // Mip chain as declared, never longer than the full chain.
  const uint32_t fullChain = static_cast<uint32_t>(std::bit_width(width > height ? width : height));
  uint32_t mips = (flags & kFlagMipCount) ? mipField : 1;
  if (mips < 1) mips = 1;
  if (mips > fullChain) mips = fullChain;
  uint64_t faceBytes = 0;
  for (uint32_t level = 0; level < mips; ++level) {
    // Each level halves the sides but never drops below 1.
    const uint64_t lw = width >> level ? width >> level : 1;
    const uint64_t lh = height >> level ? height >> level : 1;
    faceBytes += LevelBytes(layout, lw, lh);
  }

  const bool cube = (caps2 & kCaps2CubeMap) != 0;
  uint32_t faces = 1;
  if (cube) {
    // The face count is the number of face bits set, so a cube map without any of them is refused.
    faces = static_cast<uint32_t>(std::popcount(caps2 & kCaps2AllFaces));
    if (faces == 0) return kInvalidData;
  }
  // All declared faces and levels must fit after the header, even though only the top level of the
  // first face is decoded. The earlier size check keeps the subtraction from wrapping.
  if (faceBytes * faces > size - kDataOffset) return kInvalidData;

  out->width = width;
  out->height = height;
  out->sourceFormat = layout.format;
  out->fileKind = kFileDds;
  out->mipLevels = mips;
  out->cubeMap = cube;
  // The output is one ARGB value per pixel, row-major, with width values per row.
  out->pixels.resize(static_cast<size_t>(width) * height);
  if (layout.compressed) {
    DecodeCompressed(d + kDataOffset, layout.format, width, height, out->pixels.data());
  } else {
    DecodeUncompressed(d + kDataOffset, layout, width, height, out->pixels.data());
  }
  return kOk;
}

}  // namespace d3dx
