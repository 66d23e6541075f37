// The cursor file reader: RIFF "ACON" animations and ".cur"/".ico" pictures. Every size,
// count and offset is checked against the bytes present before it is used.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/kernel/byte_reader.h"
#include "platform/win32/cursor.h"
#include "platform/win32/png_picture.h"

namespace platform {

namespace {

constexpr int32_t kCursorMaxSide = 256;
constexpr uint32_t kAniMaxFrames = 1024;
constexpr uint32_t kAniMaxSteps = 1024;
constexpr size_t kBitmapHeaderSize = 40;
constexpr uint32_t kAniFlagIcon = 1;

constexpr uint32_t FourCC(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

struct IconDirEntry {
  int32_t width;
  int32_t height;
  uint16_t field1;  // planes (icon) or hot spot x (cursor)
  uint16_t field2;  // bits per pixel (icon) or hot spot y (cursor)
  uint32_t bytes;
  uint32_t offset;
};

uint32_t CursorArgb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | b;
}

// One DIB picture: BITMAPINFOHEADER with the height of the colour image and the mask
// together, the palette, the colour rows, then the 1-bit AND mask rows, all bottom-up.
bool DecodeCursorDib(const uint8_t* data, size_t size, CursorImage* image) {
  // Large cursors keep their picture as an embedded PNG, alpha and all.
  if (IsPngPicture(data, size)) {
    return DecodePngArgb(data, size, kCursorMaxSide, &image->width, &image->height, &image->argb);
  }

  ByteReader in(data, size);
  const uint32_t headerSize = in.U32();
  const int32_t width = in.I32();
  const int32_t doubleHeight = in.I32();
  const uint16_t planes = in.U16();
  const uint16_t bpp = in.U16();
  const uint32_t compression = in.U32();
  in.Skip(12);  // image size, resolution
  const uint32_t colorsUsed = in.U32();
  if (in.Failed() || headerSize < kBitmapHeaderSize || headerSize > size) return false;
  if (planes != 1 || compression != 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  if (width <= 0 || width > kCursorMaxSide) return false;
  if (doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kCursorMaxSide) {
    return false;
  }
  const int32_t height = doubleHeight / 2;

  uint32_t palette[256] = {};
  uint32_t paletteSize = 0;
  in.Seek(headerSize);
  if (bpp <= 8) {
    const uint32_t full = 1u << bpp;
    paletteSize = colorsUsed == 0 ? full : colorsUsed;
    if (paletteSize > full) return false;
    for (uint32_t i = 0; i < paletteSize; ++i) {
      const uint8_t b = in.U8();
      const uint8_t g = in.U8();
      const uint8_t r = in.U8();
      in.U8();
      palette[i] = CursorArgb(255, r, g, b);
    }
    if (in.Failed()) return false;
  }

  const size_t colourStride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t colourStart = in.Position();
  const size_t colourBytes = colourStride * static_cast<size_t>(height);
  const size_t maskBytes = maskStride * static_cast<size_t>(height);
  if (colourBytes > in.Remaining()) return false;
  // A 32-bit picture may come without its mask; the others need it.
  const bool hasMask = maskBytes <= in.Remaining() - colourBytes;
  if (!hasMask && bpp != 32) return false;
  const uint8_t* colour = data + colourStart;
  const uint8_t* mask = data + colourStart + colourBytes;

  std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
  bool anyAlpha = false;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = colour + colourStride * static_cast<size_t>(height - 1 - y);
    uint32_t* out = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      uint32_t px = 0;
      if (bpp == 32) {
        const uint8_t* p = row + 4 * x;
        px = CursorArgb(p[3], p[2], p[1], p[0]);
        anyAlpha = anyAlpha || p[3] != 0;
      } else if (bpp == 24) {
        const uint8_t* p = row + 3 * x;
        px = CursorArgb(255, p[2], p[1], p[0]);
      } else {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index past a short palette shows black rather than reading beyond it.
        px = index < paletteSize ? palette[index] : CursorArgb(255, 0, 0, 0);
      }
      out[x] = px;
    }
  }
  // Alpha decides when the picture has any; otherwise the mask (a set bit is see-through).
  if (!(bpp == 32 && anyAlpha)) {
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* row = mask + maskStride * static_cast<size_t>(height - 1 - y);
      uint32_t* out = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      for (int32_t x = 0; x < width; ++x) {
        const bool clear = hasMask && ((row[x / 8] >> (7 - x % 8)) & 1);
        out[x] = clear ? 0 : (out[x] | 0xFF000000u);
      }
    }
  }
  image->width = width;
  image->height = height;
  image->argb = std::move(argb);
  return true;
}

// A ".cur" or ".ico" file: the picture of the entry closest to 32x32 that decodes.
bool ParseIconFile(const uint8_t* data, size_t size, CursorImage* image) {
  ByteReader in(data, size);
  const uint16_t reserved = in.U16();
  const uint16_t type = in.U16();
  const uint16_t count = in.U16();
  if (in.Failed() || reserved != 0 || (type != 1 && type != 2) || count == 0) return false;
  std::vector<IconDirEntry> entries;
  for (uint16_t i = 0; i < count; ++i) {
    IconDirEntry e{};
    const uint8_t w = in.U8();
    const uint8_t h = in.U8();
    in.Skip(2);  // colour count, reserved
    e.width = w == 0 ? 256 : w;
    e.height = h == 0 ? 256 : h;
    e.field1 = in.U16();
    e.field2 = in.U16();
    e.bytes = in.U32();
    e.offset = in.U32();
    if (in.Failed()) return false;
    if (e.offset > size || e.bytes > size - e.offset || e.bytes == 0) return false;
    entries.push_back(e);
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const IconDirEntry& a, const IconDirEntry& b) {
                     return std::abs(a.width - 32) + std::abs(a.height - 32) <
                            std::abs(b.width - 32) + std::abs(b.height - 32);
                   });
  for (const IconDirEntry& e : entries) {
    CursorImage picture;
    if (!DecodeCursorDib(data + e.offset, e.bytes, &picture)) continue;
    if (type == 2) {
      picture.hotX = std::min<int32_t>(e.field1, picture.width - 1);
      picture.hotY = std::min<int32_t>(e.field2, picture.height - 1);
    } else {
      picture.hotX = picture.width / 2;
      picture.hotY = picture.height / 2;
    }
    *image = std::move(picture);
    return true;
  }
  return false;
}

struct AniChunk {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Walks the chunks of [begin, end) of the reader's buffer, calling fn(id, chunk) for each;
// false when a chunk claims more bytes than there are or fn refuses one.
template <typename Fn>
bool ForEachAniChunk(const uint8_t* data, size_t begin, size_t end, Fn fn) {
  ByteReader in(data, end);
  in.Seek(begin);
  while (!in.AtEnd()) {
    const uint32_t id = in.U32();
    const uint32_t size = in.U32();
    if (in.Failed() || size > in.Remaining()) return false;
    if (!fn(id, AniChunk{data + in.Position(), size})) return false;
    in.Skip(size);
    // Chunks start on even offsets; a missing pad byte at the very end is tolerated.
    if (size % 2 != 0 && !in.AtEnd()) in.Skip(1);
  }
  return !in.Failed();
}

bool ReadAniDwords(const AniChunk& chunk, uint32_t count, std::vector<uint32_t>* out) {
  if (chunk.size / 4 < count) return false;
  ByteReader in(chunk.data, chunk.size);
  out->resize(count);
  for (uint32_t i = 0; i < count; ++i) (*out)[i] = in.U32();
  return !in.Failed();
}

bool ParseAniFile(const uint8_t* data, size_t size, CursorFile* out) {
  ByteReader in(data, size);
  in.U32();  // "RIFF"
  const uint32_t riffSize = in.U32();
  in.U32();  // "ACON"
  if (in.Failed() || riffSize < 4 || riffSize > size - 8) return false;

  bool haveHeader = false;
  uint32_t frames = 0;
  uint32_t steps = 0;
  uint32_t displayRate = 0;
  uint32_t flags = 0;
  AniChunk rate;
  AniChunk seq;
  bool haveRate = false;
  bool haveSeq = false;
  bool haveFrames = false;
  std::vector<CursorImage> images;

  auto onFrame = [&](uint32_t id, const AniChunk& chunk) {
    if (id != FourCC("icon")) return true;
    if (images.size() >= kAniMaxFrames) return false;
    CursorImage image;
    if (!ParseIconFile(chunk.data, chunk.size, &image)) return false;
    images.push_back(std::move(image));
    return true;
  };
  auto onChunk = [&](uint32_t id, const AniChunk& chunk) {
    if (id == FourCC("anih")) {
      if (haveHeader || chunk.size < 36) return false;
      ByteReader h(chunk.data, chunk.size);
      const uint32_t cbSize = h.U32();
      frames = h.U32();
      steps = h.U32();
      h.Skip(16);  // width, height, bit count, planes: the pictures say
      displayRate = h.U32();
      flags = h.U32();
      haveHeader = true;
      return !h.Failed() && cbSize >= 36 && cbSize <= chunk.size;
    }
    if (id == FourCC("rate")) {
      if (haveRate) return false;
      rate = chunk;
      haveRate = true;
    } else if (id == FourCC("seq ")) {
      if (haveSeq) return false;
      seq = chunk;
      haveSeq = true;
    } else if (id == FourCC("LIST") && chunk.size >= 4) {
      uint32_t listType = 0;
      ReadU32At(chunk.data, chunk.size, 0, &listType);
      if (listType == FourCC("fram")) {
        if (haveFrames) return false;
        haveFrames = true;
        const size_t begin = static_cast<size_t>(chunk.data - data) + 4;
        return ForEachAniChunk(data, begin, begin - 4 + chunk.size, onFrame);
      }
    }
    return true;
  };
  if (!ForEachAniChunk(data, 12, static_cast<size_t>(riffSize) + 8, onChunk)) return false;

  if (!haveHeader || !haveFrames) return false;
  // Frames given as bare bitmaps rather than icon files are not read.
  if ((flags & kAniFlagIcon) == 0) return false;
  if (frames == 0 || frames > kAniMaxFrames || steps == 0 || steps > kAniMaxSteps) return false;
  if (images.size() != frames) return false;

  CursorFile file;
  if (haveSeq) {
    if (!ReadAniDwords(seq, steps, &file.sequence)) return false;
    for (uint32_t index : file.sequence) {
      if (index >= frames) return false;
    }
  } else {
    // Without a sequence the frames play in order, one step each.
    if (steps != frames) return false;
    for (uint32_t i = 0; i < frames; ++i) file.sequence.push_back(i);
  }
  if (haveRate) {
    if (!ReadAniDwords(rate, steps, &file.jiffies)) return false;
  } else {
    file.jiffies.assign(steps, displayRate);
  }
  file.images = std::move(images);
  *out = std::move(file);
  return true;
}

}  // namespace

bool ParseCursorFile(const uint8_t* data, size_t size, CursorFile* out) {
  if (!data || !out) return false;
  uint32_t riff = 0;
  uint32_t form = 0;
  if (ReadU32At(data, size, 0, &riff) && riff == FourCC("RIFF")) {
    return ReadU32At(data, size, 8, &form) && form == FourCC("ACON") &&
           ParseAniFile(data, size, out);
  }
  CursorImage image;
  if (!ParseIconFile(data, size, &image)) return false;
  CursorFile file;
  file.images.push_back(std::move(image));
  file.sequence.push_back(0);
  file.jiffies.push_back(0);
  *out = std::move(file);
  return true;
}

}  // namespace platform
