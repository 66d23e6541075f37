#include "play/play_shot.h"

#include <fstream>
#include <iterator>

#include "support/png_writer.h"

namespace play {
namespace {

uint32_t ShotU32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}

}  // namespace

bool ReadBmp(const std::string& path, PlayPicture* picture, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "no file " + path;
    return false;
  }
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
    *error = "not a BMP: " + path;
    return false;
  }
  const uint32_t offset = ShotU32(d, 10);
  const auto width = static_cast<int32_t>(ShotU32(d, 18));
  const auto height = static_cast<int32_t>(ShotU32(d, 22));
  const uint32_t bpp = (ShotU32(d, 28) & 0xFFFF) / 8;
  const uint32_t compression = ShotU32(d, 30);
  const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  if (width <= 0 || width > 16384 || rows == 0 || rows > 16384 || (bpp != 3 && bpp != 4) ||
      (compression != 0 && !(compression == 3 && bpp == 4))) {
    *error = "unsupported BMP layout: " + path;
    return false;
  }
  const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 3) & ~uint64_t{3};
  if (offset > d.size() || stride * static_cast<uint64_t>(rows) > d.size() - offset) {
    *error = "BMP shorter than its sizes: " + path;
    return false;
  }
  picture->width = width;
  picture->height = static_cast<int>(rows);
  picture->argb.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0);
  for (int64_t y = 0; y < rows; ++y) {
    const int64_t fileRow = height < 0 ? y : rows - 1 - y;
    const size_t row = offset + static_cast<size_t>(fileRow * static_cast<int64_t>(stride));
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = row + static_cast<size_t>(x) * bpp;
      const uint32_t b = static_cast<uint8_t>(d[i]);
      const uint32_t g = static_cast<uint8_t>(d[i + 1]);
      const uint32_t r = static_cast<uint8_t>(d[i + 2]);
      picture->argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return true;
}

bool WritePicturePng(const std::string& path, const PlayPicture& picture) {
  return testing_support::WritePng(path, picture.width, picture.height, picture.argb.data());
}

}  // namespace play
