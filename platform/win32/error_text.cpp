/*
 * Answers FormatMessageA from a fixed table of error numbers and their system wording, copying the
 * matching text into the caller's buffer.
 */
#include "platform/win32/error_text.h"

#include <algorithm>
#include <cstring>

namespace {

struct ErrorText {
  DWORD code;
  const char* text;
};

// The numbers this stand-in sets, with the system's wording.
constexpr ErrorText kErrorTexts[] = {
    {0, "The operation completed successfully."},
    {31, "A device attached to the system is not functioning."},
    {87, "The parameter is incorrect."},
    {122, "The data area passed to a system call is too small."},
    {1400, "Invalid window handle."},
    {1407, "Cannot find window class."},
    {1410, "Class already exists."},
    {1413, "Invalid index."},
    {1813, "The specified resource type cannot be found in the image file."},
    {static_cast<DWORD>(-1), "The display driver failed the specified graphics mode."},
    {static_cast<DWORD>(-2), "The graphics mode is not supported."},
};

}  // namespace

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size,
                     void*) {
  // Without the system flag, a buffer or room for at least the terminator, nothing is written and
  // 0 is returned; size 0 would otherwise make size - 1 wrap.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer || size == 0) return 0;
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code != messageId) continue;
    // The text is cut to leave a byte for the zero: number 87's text has 27 characters, so with
    // size 10 only 9 are copied and 9 is returned.
    const size_t length = std::min<size_t>(std::strlen(entry.text), size - 1);
    std::memcpy(buffer, entry.text, length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
  }
  return 0;
}
