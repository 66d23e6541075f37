#include "platform/d3dx8/image_decode.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/d3dx8/stb_image_impl.h"
#include "platform/kernel/byte_reader.h"
#include "platform/kernel/png_chunks.h"

namespace d3dx {

namespace {

uint32_t Be16(const uint8_t* p) {
  return (uint32_t{p[0]} << 8) | p[1];
}

// True when the file starts with the DDS magic "DDS ".
bool IsDds(const uint8_t* d, size_t size) {
  uint32_t magic = 0;
  return platform::ReadU32At(d, size, 0, &magic) && magic == 0x20534444u;
}

bool SideOk(uint64_t side) {
  return side >= 1 && side <= kMaxImageSide;
}

// Every chunk inside the file, IHDR first with sizes this library takes, IEND last.
bool CheckPng(const uint8_t* d, size_t size, bool* hasAlpha) {
  platform::PngLayout layout;
  if (!platform::CheckPngLayout(d, size, &layout)) return false;
  if (!SideOk(layout.width) || !SideOk(layout.height)) return false;
  *hasAlpha = layout.hasAlpha;
  return true;
}

// A table segment holds whole tables, each of at most 256 codes; defines the ones it holds.
bool ReadHuffmanTables(const uint8_t* p, size_t size, bool defined[2][4]) {
  while (size > 0) {
    if (size < 17 || (p[0] >> 4) > 1 || (p[0] & 15) > 3) return false;
    size_t codes = 0;
    for (int i = 1; i <= 16; ++i) codes += p[i];
    if (codes > 256 || codes > size - 17) return false;
    defined[p[0] >> 4][p[0] & 15] = true;
    p += 17 + codes;
    size -= 17 + codes;
  }
  return true;
}

// A scan names one to four components and the tables they decode with; every table it
// uses must be defined before it. A sequential scan uses both tables whatever its spectral
// range says.
bool CheckScanHeader(const uint8_t* p, size_t size, bool progressive, const bool defined[2][4]) {
  if (size < 1) return false;
  const uint32_t count = p[0];
  if (count < 1 || count > 4 || size != 4 + 2 * count) return false;
  const uint32_t start = p[1 + 2 * count];
  const uint32_t end = p[2 + 2 * count];
  const uint32_t high = p[3 + 2 * count] >> 4;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t dc = p[2 + 2 * i] >> 4;
    const uint32_t ac = p[2 + 2 * i] & 15;
    if (dc > 3 || ac > 3) return false;
    const bool usesDc = !progressive || (start == 0 && high == 0);
    const bool usesAc = !progressive || end > 0;
    if ((usesDc && !defined[0][dc]) || (usesAc && !defined[1][ac])) return false;
  }
  return true;
}

// Walks every segment: the frame header must give sane sizes, every table must fit and
// every scan must find its tables. Scan data is skipped to the next marker (a 0xFF there
// is followed by 0, a restart marker or more 0xFF); a file that ends inside it is left
// to the decoder.
bool CheckJpeg(const uint8_t* d, size_t size) {
  if (size < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t pos = 2;
  bool frame = false;
  bool progressive = false;
  bool scanned = false;
  bool defined[2][4] = {};
  while (true) {
    if (pos >= size) return scanned;
    if (d[pos] != 0xFF) return false;
    while (pos < size && d[pos] == 0xFF) ++pos;
    if (pos >= size) return scanned;
    const uint8_t m = d[pos++];
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;
    if (m == 0xD9) return scanned;
    if (m == 0xD8) return false;
    if (size - pos < 2) return false;
    const uint32_t len = Be16(d + pos);
    if (len < 2 || len > size - pos) return false;
    const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (len < 8) return false;
      if (!SideOk(Be16(d + pos + 3)) || !SideOk(Be16(d + pos + 5))) return false;
      frame = true;
      progressive = (m & 3) == 2;
    }
    if (m == 0xC4 && !ReadHuffmanTables(d + pos + 2, len - 2, defined)) return false;
    pos += len;
    if (m != 0xDA) continue;
    if (!frame || !CheckScanHeader(d + pos - len + 2, len - 2, progressive, defined)) return false;
    scanned = true;
    while (pos < size) {
      if (d[pos] == 0xFF && pos + 1 < size) {
        const uint8_t next = d[pos + 1];
        if (next != 0 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
        pos += next == 0xFF ? 1 : 2;
      } else {
        ++pos;
      }
    }
  }
}

// The headers, the palette and every pixel row must lie inside the file.
bool CheckBmp(const uint8_t* d, size_t size, bool* hasAlpha) {
  if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
  platform::ByteReader in(d, size);
  in.Seek(10);
  const uint32_t offBits = in.U32();
  const uint32_t infoSize = in.U32();
  int64_t width, height;
  uint32_t bpp, compression = 0, coloursUsed = 0;
  if (infoSize == 12) {
    width = in.I16();
    height = in.I16();
    in.Skip(2);  // planes
    bpp = in.U16();
  } else {
    if (infoSize < 40 || size < 14 + static_cast<size_t>(infoSize)) return false;
    width = in.I32();
    height = in.I32();
    in.Skip(2);  // planes
    bpp = in.U16();
    compression = in.U32();
    in.Skip(12);  // image size, resolution
    coloursUsed = in.U32();
  }
  if (height < 0) height = -height;
  if (!SideOk(static_cast<uint64_t>(width < 0 ? 0 : width)) ||
      !SideOk(static_cast<uint64_t>(height)))
    return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32))) return false;
  const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  if (offBits < 14 + infoSize || offBits > size) return false;
  // A palette image must hold the palette it declares between header and pixels; the
  // decoder would otherwise take the missing colours from whatever its buffer held.
  if (bpp <= 8) {
    const uint64_t entries = coloursUsed ? coloursUsed : (1u << bpp);
    if (entries > (1u << bpp)) return false;
    if (entries * (infoSize == 12 ? 3 : 4) > offBits - 14 - infoSize) return false;
  }
  if (rowBytes * static_cast<uint64_t>(height) > size - offBits) return false;
  *hasAlpha = bpp == 32;
  return true;
}

// The header, the identification field, the colour map and the pixels (walking the packets
// of a run-length file) must lie inside the file.
bool CheckTga(const uint8_t* d, size_t size, bool* hasAlpha) {
  if (size < 18) return false;
  platform::ByteReader in(d, size);
  const uint32_t idLength = in.U8();
  const uint32_t mapType = in.U8();
  const uint32_t imageType = in.U8();
  in.Skip(2);  // first colour map entry
  const uint32_t mapLength = in.U16();
  const uint32_t mapBits = in.U8();
  in.Skip(4);  // origin
  const uint32_t width = in.U16();
  const uint32_t height = in.U16();
  const uint32_t bits = in.U8();
  if (mapType > 1) return false;
  const uint32_t base = imageType & ~8u;
  if ((imageType & ~11u) != 0 || base < 1 || base > 3) return false;
  if (base == 1 && mapType != 1) return false;
  if (!SideOk(width) || !SideOk(height)) return false;
  if (bits == 0 || bits > 32) return false;
  if (base == 1 && bits != 8) return false;
  if (mapType == 1 && (mapBits == 0 || mapBits > 32)) return false;
  const uint64_t pixelBytes = (bits + 7) / 8;
  uint64_t pos = 18 + idLength + (mapType == 1 ? uint64_t{mapLength} * ((mapBits + 7) / 8) : 0);
  if (pos > size) return false;
  const uint64_t pixels = uint64_t{width} * height;
  if (!(imageType & 8)) {
    if (pixels * pixelBytes > size - pos) return false;
  } else {
    uint64_t done = 0;
    while (done < pixels) {
      if (pos >= size) return false;
      const uint8_t header = d[pos++];
      const uint64_t count = (header & 0x7F) + 1u;
      const uint64_t bytes = (header & 0x80) ? pixelBytes : count * pixelBytes;
      if (bytes > size - pos) return false;
      pos += bytes;
      done += count;
    }
  }
  *hasAlpha = bits == 32 && base == 2;
  return true;
}

int32_t DecodeWithStb(const uint8_t* d, size_t size, FileKind kind, bool hasAlpha,
                      DecodedImage* out) {
  if (size > static_cast<size_t>(INT_MAX)) return kInvalidData;
  int w = 0, h = 0, comp = 0;
  stbi_uc* rgba = stbi_load_from_memory(d, static_cast<int>(size), &w, &h, &comp, 4);
  if (!rgba) return kInvalidData;
  if (!SideOk(static_cast<uint64_t>(w)) || !SideOk(static_cast<uint64_t>(h))) {
    stbi_image_free(rgba);
    return kInvalidData;
  }
  out->width = static_cast<uint32_t>(w);
  out->height = static_cast<uint32_t>(h);
  out->fileKind = kind;
  out->mipLevels = 1;
  out->cubeMap = false;
  out->sourceFormat =
      (kind != kFileJpg && (hasAlpha || comp == 2 || comp == 4)) ? kFmtA8R8G8B8 : kFmtX8R8G8B8;
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  out->pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + i * 4;
    out->pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  stbi_image_free(rgba);
  return kOk;
}

}  // namespace

bool IsDdsCubeMap(const void* data, size_t size) {
  const auto* d = static_cast<const uint8_t*>(data);
  uint32_t caps2 = 0;
  return IsDds(d, size) && platform::ReadU32At(d, size, 112, &caps2) && (caps2 & 0x200u) != 0;
}

int32_t DecodeImageFile(const void* data, size_t size, DecodedImage* out) {
  *out = DecodedImage();
  if (!data || size == 0) return kInvalidData;
  const auto* d = static_cast<const uint8_t*>(data);
  int32_t result = kInvalidData;
  bool hasAlpha = false;
  if (IsDds(d, size)) {
    result = DecodeDds(d, size, out);
  } else if (size >= 8 && d[0] == 0x89 && d[1] == 'P') {
    if (CheckPng(d, size, &hasAlpha)) result = DecodeWithStb(d, size, kFilePng, hasAlpha, out);
  } else if (size >= 2 && d[0] == 0xFF && d[1] == 0xD8) {
    if (CheckJpeg(d, size)) result = DecodeWithStb(d, size, kFileJpg, false, out);
  } else if (size >= 2 && d[0] == 'B' && d[1] == 'M') {
    if (CheckBmp(d, size, &hasAlpha)) result = DecodeWithStb(d, size, kFileBmp, hasAlpha, out);
  } else if (CheckTga(d, size, &hasAlpha)) {
    result = DecodeWithStb(d, size, kFileTga, hasAlpha, out);
  }
  if (result != kOk) *out = DecodedImage();
  return result;
}

}  // namespace d3dx
