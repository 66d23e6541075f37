/*
 * Reads screenshots from BMP and PNG files into a PlayPicture's row-major ARGB pixels, top row
 * first, writes pictures back as PNG, and measures them for the runner's screenshot checks. Both
 * readers load the whole file in one read, check the header, then decode every row. BMP pixels
 * always get alpha 0xFF, while PNG keeps its alpha for RGBA. CropGameArea scales a rectangle given
 * in a 1024×768 game area to the picture's size. The distance functions report the mean absolute
 * difference per channel (0 to 255). InkColumns, MeanColour and the contrast functions, built on
 * the sRGB relative luminance and contrast ratio formulas, serve the centring and contrast checks.
 */
#include "play/play_shot.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/png_writer.h"

namespace play {
namespace {

// Little-endian 32-bit read at byte at. The caller must keep at + 3 inside d.
uint32_t ShotU32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}

// Big-endian 32-bit read, the byte order of PNG chunk lengths and IHDR fields.
uint32_t ShotBigU32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3]));
}

// In one read: a character at a time through a stream buffer is slow without optimisation.
bool ReadWholeFile(const std::string& path, std::string* out) {
  // Opening at the end (ate) lets tellg give the file size before seeking back.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out->resize(static_cast<size_t>(size));
  in.seekg(0);
  // A short read gives false.
  return static_cast<bool>(in.read(out->data(), size));
}

// Sums the absolute differences of the low three bytes (blue, green, red) and ignores alpha, so
// the range is 0 to 765. Example: 0xFF0000 against 0x800000 gives 127.
int ShotChannelDistance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  }
  return sum;
}

}  // namespace

bool ReadBmp(const std::string& path, PlayPicture* picture, std::string* error) {
  std::string d;
  if (!ReadWholeFile(path, &d)) {
    *error = "no file " + path;
    return false;
  }
  // 54 bytes are the 14-byte file header plus the 40-byte info header. The fields read below end
  // by byte 34.
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
    *error = "not a BMP: " + path;
    return false;
  }
  const uint32_t offset = ShotU32(d, 10);
  const auto width = static_cast<int32_t>(ShotU32(d, 18));
  const auto height = static_cast<int32_t>(ShotU32(d, 22));
  // Bits per pixel sit in the low 16 bits at byte 28 and become bytes per pixel here.
  const uint32_t bpp = (ShotU32(d, 28) & 0xFFFF) / 8;
  const uint32_t compression = ShotU32(d, 30);
  // A negative height marks rows stored top-down.
  const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  // Only 24- or 32-bit uncompressed data passes, or 32-bit with compression 3. Both are read below
  // in the same B, G, R byte order.
  if (width <= 0 || width > 16384 || rows == 0 || rows > 16384 || (bpp != 3 && bpp != 4) ||
      (compression != 0 && !(compression == 3 && bpp == 4))) {
    *error = "unsupported BMP layout: " + path;
    return false;
  }
  // Rows are padded to a multiple of 4 bytes: width 3 at 3 bytes gives 9, rounded to 12.
  const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 3) & ~uint64_t{3};
  // The product is taken in 64 bits, and offset is checked first, so neither the product nor
  // d.size() - offset can wrap.
  if (offset > d.size() || stride * static_cast<uint64_t>(rows) > d.size() - offset) {
    *error = "BMP shorter than its sizes: " + path;
    return false;
  }
  picture->width = width;
  picture->height = static_cast<int>(rows);
  picture->argb.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0);
  // Through plain pointers: a screenshot has a million pixels, and the runner is built
  // without optimisation.
  for (int64_t y = 0; y < rows; ++y) {
    // A bottom-up file stores the picture's last row first.
    const int64_t fileRow = height < 0 ? y : rows - 1 - y;
    const auto* in =
        reinterpret_cast<const uint8_t*>(d.data()) + offset + fileRow * static_cast<int64_t>(stride);
    uint32_t* out = picture->argb.data() + y * static_cast<int64_t>(width);
    for (uint32_t* end = out + width; out != end; ++out, in += bpp) {
      *out = 0xFF000000u | uint32_t{in[2]} << 16 | uint32_t{in[1]} << 8 | in[0];
    }
  }
  return true;
}

bool WritePicturePng(const std::string& path, const PlayPicture& picture) {
  return testing_support::WritePng(path, picture.width, picture.height, picture.argb.data());
}

bool ReadPicturePng(const std::string& path, PlayPicture* picture, std::string* error) {
  std::string d;
  if (!ReadWholeFile(path, &d)) {
    *error = "no file " + path;
    return false;
  }
  // The fixed 8-byte PNG signature.
  if (d.size() < 8 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    *error = "not a PNG: " + path;
    return false;
  }
  uint32_t width = 0, height = 0;
  int bpp = 0;
  std::string packed;
  // Each chunk is a length, a type, the data and a CRC, 12 bytes besides the data. The CRC is not
  // checked, and a chunk claiming more bytes than remain ends the walk.
  for (size_t pos = 8; pos + 12 <= d.size();) {
    const uint32_t length = ShotBigU32(d, pos);
    if (length > d.size() - pos - 12) break;
    const std::string kind = d.substr(pos + 4, 4);
    const std::string body = d.substr(pos + 8, length);
    if (kind == "IHDR" && length >= 13) {
      width = ShotBigU32(body, 0);
      height = ShotBigU32(body, 4);
      const int depth = static_cast<uint8_t>(body[8]);
      const int colour = static_cast<uint8_t>(body[9]);
      const int interlace = static_cast<uint8_t>(body[12]);
      // Only 8-bit, non-interlaced colour type 2 (RGB, 3 bytes) or 6 (RGBA, 4 bytes) sets bpp.
      // Anything else leaves 0, which the check below rejects.
      if (depth == 8 && interlace == 0) bpp = colour == 2 ? 3 : colour == 6 ? 4 : 0;
    } else if (kind == "IDAT") {
      packed += body;
    }
    pos += 12 + length;
  }
  if (bpp == 0 || width == 0 || height == 0 || width > 16384 || height > 16384) {
    *error = "unsupported PNG layout (8-bit RGB or RGBA, not interlaced): " + path;
    return false;
  }
  const size_t stride = width * static_cast<size_t>(bpp);
  // Every row has a filter byte before its stride bytes: 100 RGB pixels make 301 bytes a row.
  std::vector<uint8_t> raw(height * (stride + 1));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // The inflated size must match exactly, so missing or extra image data fails.
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    *error = "damaged PNG data: " + path;
    return false;
  }
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->argb.assign(static_cast<size_t>(width) * height, 0);
  // prev starts at zero, so the first row's "up" and "up-left" neighbours are 0.
  std::vector<uint8_t> prev(stride, 0), line(stride);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* src = &raw[y * (stride + 1) + 1];
    for (size_t i = 0; i < stride; ++i) {
      // a is the same channel one pixel left, b the one above, c the one up-left, each 0 outside
      // the picture.
      const int a = i >= static_cast<size_t>(bpp) ? line[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
      int predicted = 0;
      if (filter == 1) {
        predicted = a;
      } else if (filter == 2) {
        predicted = b;
      } else if (filter == 3) {
        // Average filter: the integer division floors.
        predicted = (a + b) / 2;
      } else if (filter == 4) {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        // Paeth predictor: ties prefer a, then b.
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter != 0) {
        *error = "damaged PNG filter: " + path;
        return false;
      }
      // The uint8_t cast wraps modulo 256, as unfiltering needs.
      line[i] = static_cast<uint8_t>(src[i] + predicted);
    }
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* px = &line[x * static_cast<size_t>(bpp)];
      const uint32_t alpha = bpp == 4 ? px[3] : 0xFF;
      picture->argb[static_cast<size_t>(y) * width + x] =
          alpha << 24 | uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
    }
    // The decoded row becomes the next row's prev, and line is fully rewritten before being read
    // again.
    prev.swap(line);
  }
  return true;
}

// rect is in 1024×768 game-area units. Example: a 2048×1536 picture and {100, 50, 200, 150} give
// pixels x 200 to 400 and y 100 to 300. Right and bottom are clamped to the picture, and the
// copied pixels get alpha 0xFF.
PlayPicture CropGameArea(const PlayPicture& picture, const int rect[4]) {
  const double sx = picture.width / 1024.0;
  const double sy = picture.height / 768.0;
  const int left = static_cast<int>(rect[0] * sx), top = static_cast<int>(rect[1] * sy);
  const int right = std::min(picture.width, static_cast<int>(rect[2] * sx));
  const int bottom = std::min(picture.height, static_cast<int>(rect[3] * sy));
  PlayPicture out;
  out.width = std::max(0, right - left);
  out.height = std::max(0, bottom - top);
  out.argb.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      out.argb.push_back(
          picture.argb[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                       static_cast<size_t>(x)] |
          0xFF000000u);
    }
  }
  return out;
}

double PictureDistance(const PlayPicture& a, const PlayPicture& b) {
  // -1 for different sizes or an empty picture. Otherwise the mean per channel, 0 to 255.
  if (a.width != b.width || a.height != b.height || a.argb.empty()) return -1;
  double sum = 0;
  for (size_t i = 0; i < a.argb.size(); ++i) sum += ShotChannelDistance(a.argb[i], b.argb[i]);
  return sum / (3.0 * static_cast<double>(a.argb.size()));
}

// Tiles the picture with block×block squares from the top-left, the edge ones smaller. Returns the
// highest mean per-channel difference and that block's corner. Example: width 10 and block 4 give
// columns 0–3, 4–7 and 8–9. Ties keep the first block, and with no difference the corner stays 0,
// 0.
double WorstBlockDistance(const PlayPicture& a, const PlayPicture& b, int block, int* left,
                          int* top) {
  if (a.width != b.width || a.height != b.height || a.argb.empty() || block < 1) return -1;
  double worst = 0;
  *left = 0;
  *top = 0;
  for (int y0 = 0; y0 < a.height; y0 += block) {
    for (int x0 = 0; x0 < a.width; x0 += block) {
      const int x1 = std::min(a.width, x0 + block);
      const int y1 = std::min(a.height, y0 + block);
      double sum = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.width) + x;
          sum += ShotChannelDistance(a.argb[i], b.argb[i]);
        }
      }
      const double mean = sum / (3.0 * (x1 - x0) * (y1 - y0));
      if (mean > worst) {
        worst = mean;
        *left = x0;
        *top = y0;
      }
    }
  }
  return worst;
}

// Mean per-channel difference of every pixel from one colour, or -1 for an empty picture.
double ColourDistance(const PlayPicture& picture, uint32_t colour) {
  if (picture.argb.empty()) return -1;
  double sum = 0;
  for (uint32_t p : picture.argb) sum += ShotChannelDistance(p, colour);
  return sum / (3.0 * static_cast<double>(picture.argb.size()));
}

// A column is ink when any of its pixels has red, green and blue each within tolerance of colour.
// The break moves on after the first such pixel. Returns the first and last ink columns, false
// when there are none.
bool InkColumns(const PlayPicture& picture, uint32_t colour, double tolerance, int* first,
                int* last) {
  *first = -1;
  *last = -1;
  for (int x = 0; x < picture.width; ++x) {
    for (int y = 0; y < picture.height; ++y) {
      const uint32_t p = picture.argb[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                                      static_cast<size_t>(x)];
      bool near = true;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) near = false;
      }
      if (near) {
        if (*first < 0) *first = x;
        *last = x;
        break;
      }
    }
  }
  return *first >= 0;
}

// Linearises each 8-bit channel, then weights them into a luminance from 0 to 1.
double RelativeLuminance(uint32_t colour) {
  auto linear = [](uint32_t channel) {
    const double c = static_cast<double>(channel & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour >> 16) + 0.7152 * linear(colour >> 8) + 0.0722 * linear(colour);
}

double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // Ranges from 1 (equal luminance) to 21 (black against white). The 0.05 keeps black from
  // dividing by zero.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t MeanColour(const PlayPicture& picture) {
  if (picture.argb.empty()) return 0;
  uint64_t sum[3] = {0, 0, 0};
  for (uint32_t p : picture.argb) {
    sum[0] += (p >> 16) & 0xFF;
    sum[1] += (p >> 8) & 0xFF;
    sum[2] += p & 0xFF;
  }
  const uint64_t n = picture.argb.size();
  // Rounds each channel's mean: values 10, 11, 11 give (32 + 1) / 3 = 11. The result has alpha 0,
  // and an empty picture gives 0.
  return static_cast<uint32_t>((sum[0] + n / 2) / n << 16 | (sum[1] + n / 2) / n << 8 |
                               (sum[2] + n / 2) / n);
}

double TextContrast(const PlayPicture& picture, uint32_t* background, uint32_t* text) {
  *background = *text = 0;
  // An empty picture reports ratio 1 with both colours black.
  if (picture.argb.empty()) return 1;
  // The background: the largest group of like colours, as its mean.
  std::map<uint32_t, std::vector<uint32_t>> groups;
  for (uint32_t p : picture.argb) {
    // Buckets by the top 4 bits of each channel into 4096 groups: 0x3A7FC2 goes to key 0x37C.
    groups[(p >> 20 & 0xF) << 8 | (p >> 12 & 0xF) << 4 | (p >> 4 & 0xF)].push_back(p);
  }
  const std::vector<uint32_t>* largest = nullptr;
  for (const auto& [key, members] : groups) {
    // Strict > keeps the lowest key among equally large groups, as the map iterates in key order.
    if (!largest || members.size() > largest->size()) largest = &members;
  }
  PlayPicture group;
  group.argb = *largest;
  *background = MeanColour(group);
  // The text: the contrast the most contrasting 3 % of the pixels reach.
  std::vector<std::pair<double, uint32_t>> ratios;
  ratios.reserve(picture.argb.size());
  for (uint32_t p : picture.argb) ratios.emplace_back(ContrastRatio(p & 0xFFFFFF, *background), p);
  // The rank is 3 % of the pixels, at least 1: 1000 pixels take the 30th highest ratio, 20 pixels
  // the highest.
  const size_t rank = std::max<size_t>(1, ratios.size() * 3 / 100);
  // With the descending comparator the rank-th largest ratio lands at index rank - 1. The other
  // elements are only partitioned around it.
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(rank - 1), ratios.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  *text = ratios[rank - 1].second & 0xFFFFFF;
  return ratios[rank - 1].first;
}

}  // namespace play
