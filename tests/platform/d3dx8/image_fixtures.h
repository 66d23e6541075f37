// Small image files built in memory for the decoder tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace image_fixtures {

inline void Put16(std::string* s, uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string* s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void PutBe32(std::string* s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PngChunk(std::string* out, const char* type, const std::string& body) {
  PutBe32(out, static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  out->append(typed);
  PutBe32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// colorType 2 (RGB) or 6 (RGBA), 8 bits per channel; rgba holds 4 bytes per pixel.
// trnsRgb adds a transparency chunk for that colour (RGB files only).
inline std::string MakePng(uint32_t w, uint32_t h, int colorType, const std::vector<uint8_t>& rgba,
                           const uint8_t* trnsRgb = nullptr) {
  const int channels = colorType == 6 ? 4 : 3;
  std::string raw;
  for (uint32_t y = 0; y < h; ++y) {
    raw.push_back(0);
    for (uint32_t x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c)
        raw.push_back(static_cast<char>(rgba[(y * w + x) * 4 + c]));
    }
  }
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  packed.resize(packedSize);

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBe32(&ihdr, w);
  PutBe32(&ihdr, h);
  ihdr += std::string("\x08", 1) + static_cast<char>(colorType) + std::string(3, '\0');
  PngChunk(&out, "IHDR", ihdr);
  if (trnsRgb) {
    std::string t;
    for (int c = 0; c < 3; ++c) t += std::string("\0", 1) + static_cast<char>(trnsRgb[c]);
    PngChunk(&out, "tRNS", t);
  }
  PngChunk(&out, "IDAT", packed);
  PngChunk(&out, "IEND", "");
  return out;
}

// Uncompressed (type 2) or run-length (type 10) true-colour TGA of 24 or 32 bits, rows
// bottom-up; argb pixels top row first.
inline std::string MakeTga(uint32_t w, uint32_t h, int bits, bool rle,
                           const std::vector<uint32_t>& argb) {
  std::string out(18, '\0');
  out[2] = static_cast<char>(rle ? 10 : 2);
  out[12] = static_cast<char>(w & 0xFF);
  out[13] = static_cast<char>(w >> 8);
  out[14] = static_cast<char>(h & 0xFF);
  out[15] = static_cast<char>(h >> 8);
  out[16] = static_cast<char>(bits);
  out[17] = static_cast<char>(bits == 32 ? 8 : 0);
  auto pixel = [&](uint32_t c) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>((c >> 8) & 0xFF));
    out.push_back(static_cast<char>((c >> 16) & 0xFF));
    if (bits == 32) out.push_back(static_cast<char>(c >> 24));
  };
  for (uint32_t row = 0; row < h; ++row) {
    const uint32_t y = h - 1 - row;
    for (uint32_t x = 0; x < w; ++x) {
      if (rle) out.push_back(0);  // a raw packet of one pixel
      pixel(argb[y * w + x]);
    }
  }
  return out;
}

// An 8 x 8 baseline JPEG of one flat grey value (DC only, quantiser 1): grey 144 codes as
// a DC coefficient of 128.
inline std::string MakeGreyJpeg() {
  std::string j("\xFF\xD8", 2);
  j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  j += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
  const std::string oneCode = std::string("\x01", 1) + std::string(15, '\0');
  j += std::string("\xFF\xC4\x00\x14\x00", 5) + oneCode + std::string("\x08", 1);
  j += std::string("\xFF\xC4\x00\x14\x10", 5) + oneCode + std::string("\x00", 1);
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  j += std::string("\x40\x3F", 2);
  j += std::string("\xFF\xD9", 2);
  return j;
}

// A DDS header for a 2D file (mips 0: no count flag) of a four-character code, or of RGB
// masks (red, green, blue, alpha; alpha 0 leaves the alpha flag off).
inline std::string DdsHeader(uint32_t w, uint32_t h, uint32_t fourCC, uint32_t bitCount,
                             const uint32_t masks[4], uint32_t caps2 = 0, uint32_t mips = 0) {
  std::string s("DDS ", 4);
  Put32(&s, 124);
  Put32(&s, 0x1007 | (mips ? 0x20000 : 0));
  Put32(&s, h);
  Put32(&s, w);
  Put32(&s, 0);
  Put32(&s, 0);
  Put32(&s, mips);
  s.append(44, '\0');
  Put32(&s, 32);
  uint32_t pf = fourCC ? 0x4 : 0x40;
  if (!fourCC && masks[3]) pf |= 0x1;
  Put32(&s, pf);
  Put32(&s, fourCC);
  Put32(&s, bitCount);
  for (int i = 0; i < 4; ++i) Put32(&s, masks ? masks[i] : 0);
  Put32(&s, 0x1000 | (caps2 ? 0x8 : 0));
  Put32(&s, caps2);
  s.append(12, '\0');
  return s;
}

}  // namespace image_fixtures
