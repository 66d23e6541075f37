// Writes tiny uncompressed AVI files (24-bit bottom-up DIB frames with an index) so that
// tests know the colour of every pixel of every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// Colour of pixel (x, y), y counted from the picture's top, as 0xRRGGBB.
using AviPixelFn = std::function<uint32_t(int frame, int x, int y)>;

inline void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutU16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
inline void PutTag(std::string& s, const char* tag) {
  s.append(tag, 4);
}
inline std::string Chunk(const char* tag, const std::string& body) {
  std::string s;
  PutTag(s, tag);
  PutU32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() & 1) s.push_back('\0');
  return s;
}
inline std::string List(const char* type, const std::string& body) {
  std::string inner;
  PutTag(inner, type);
  inner += body;
  return Chunk("LIST", inner);
}

// rate / scale frames per second.
inline std::string MakeAvi(int width, int height, int frames, uint32_t rate, uint32_t scale,
                           const AviPixelFn& pixel) {
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t frameBytes = stride * static_cast<uint32_t>(height);

  std::string avih;
  PutU32(avih, static_cast<uint32_t>(1000000ull * scale / rate));
  PutU32(avih, 0);
  PutU32(avih, 0);
  PutU32(avih, 0x10);  // has index
  PutU32(avih, static_cast<uint32_t>(frames));
  PutU32(avih, 0);
  PutU32(avih, 1);
  PutU32(avih, frameBytes);
  PutU32(avih, static_cast<uint32_t>(width));
  PutU32(avih, static_cast<uint32_t>(height));
  for (int i = 0; i < 4; ++i) PutU32(avih, 0);

  std::string strh;
  PutTag(strh, "vids");
  PutU32(strh, 0);  // handler: plain DIB
  PutU32(strh, 0);
  PutU16(strh, 0);
  PutU16(strh, 0);
  PutU32(strh, 0);
  PutU32(strh, scale);
  PutU32(strh, rate);
  PutU32(strh, 0);
  PutU32(strh, static_cast<uint32_t>(frames));
  PutU32(strh, frameBytes);
  PutU32(strh, 0xFFFFFFFFu);
  PutU32(strh, 0);
  PutU16(strh, 0);
  PutU16(strh, 0);
  PutU16(strh, static_cast<uint16_t>(width));
  PutU16(strh, static_cast<uint16_t>(height));

  std::string strf;
  PutU32(strf, 40);
  PutU32(strf, static_cast<uint32_t>(width));
  PutU32(strf, static_cast<uint32_t>(height));  // bottom-up
  PutU16(strf, 1);
  PutU16(strf, 24);
  PutU32(strf, 0);
  PutU32(strf, frameBytes);
  for (int i = 0; i < 4; ++i) PutU32(strf, 0);

  std::string hdrl = Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf));

  std::string movi;
  std::string idx;
  uint32_t offset = 4;  // from the start of the "movi" type tag
  for (int f = 0; f < frames; ++f) {
    std::string data(frameBytes, '\0');
    for (int row = 0; row < height; ++row) {
      const int y = height - 1 - row;  // bottom-up storage
      for (int x = 0; x < width; ++x) {
        uint32_t c = pixel(f, x, y);
        size_t at = row * stride + static_cast<size_t>(x) * 3;
        data[at] = static_cast<char>(c & 0xFF);
        data[at + 1] = static_cast<char>((c >> 8) & 0xFF);
        data[at + 2] = static_cast<char>((c >> 16) & 0xFF);
      }
    }
    PutTag(idx, "00db");
    PutU32(idx, 0x10);
    PutU32(idx, offset);
    PutU32(idx, frameBytes);
    std::string chunk = Chunk("00db", data);
    offset += static_cast<uint32_t>(chunk.size());
    movi += chunk;
  }

  std::string body;
  PutTag(body, "AVI ");
  body += List("hdrl", hdrl);
  body += List("movi", movi);
  body += Chunk("idx1", idx);
  return Chunk("RIFF", body);
}

// A clip whose frame f is one flat colour, ColourOfFrame(f), except that the top row is
// white so the row order can be seen.
inline uint32_t ColourOfFrame(int f) {
  return 0x102030u + static_cast<uint32_t>(f) * 0x0A0B0Cu;
}
inline AviPixelFn FlatFramesTopWhite() {
  return [](int f, int, int y) { return y == 0 ? 0xFFFFFFu : ColourOfFrame(f); };
}

}  // namespace testing_support
