// Cursor files (".ani" animations, ".cur"/".ico" pictures) from any bytes; what is accepted
// must hold together: every step names a picture, every picture has its pixels.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "platform/win32/cursor.h"

namespace cursor_file_fuzz {

VANTOR_FUZZ_TARGET(cursor_file_fuzz)(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  platform::CursorFile file;
  if (!platform::ParseCursorFile(data, size, &file)) return 0;
  if (file.images.empty() || file.sequence.empty()) __builtin_trap();
  if (file.sequence.size() != file.jiffies.size()) __builtin_trap();
  for (uint32_t index : file.sequence) {
    if (index >= file.images.size()) __builtin_trap();
  }
  for (const platform::CursorImage& image : file.images) {
    if (image.width <= 0 || image.width > 256 || image.height <= 0 || image.height > 256) {
      __builtin_trap();
    }
    if (image.argb.size() != static_cast<size_t>(image.width) * image.height) __builtin_trap();
    if (image.hotX < 0 || image.hotX >= image.width || image.hotY < 0 ||
        image.hotY >= image.height) {
      __builtin_trap();
    }
  }
  return 0;
}

}  // namespace cursor_file_fuzz
