// Folder listing in the shape of the platform's find-first / find-next calls, over
// opendir/readdir. A pattern is a folder part and a last part that may hold the wildcards
// "*" (any run of characters) and "?" (one character), matched without regard to ASCII
// case; as on the original platform, "*.*" also matches names without a dot, a pattern
// ending in ".*" also matches the name without that ending, and one ending in "." matches
// names without a dot. Matches come sorted by name ignoring case, as the original's file
// system returns them. Attributes are mapped from stat; times are kept as file times.
#pragma once

#include <cstdint>

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr uint32_t MAX_PATH = 260;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
  uint32_t dwLowDateTime;
  uint32_t dwHighDateTime;
};

struct SYSTEMTIME {
  uint16_t wYear;
  uint16_t wMonth;      // 1 to 12
  uint16_t wDayOfWeek;  // 0 Sunday
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};

struct WIN32_FIND_DATAA {
  uint32_t dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  uint32_t nFileSizeHigh;
  uint32_t nFileSizeLow;
  uint32_t dwReserved0;
  uint32_t dwReserved1;
  char cFileName[MAX_PATH];  // the name alone, zero-terminated (longer names are cut)
  char cAlternateFileName[14];
};

// An open search; FindFirstFileA gives one, FindClose ends it.
struct FindSearch;
using FindHandle = FindSearch*;
constexpr FindHandle INVALID_FIND_HANDLE = nullptr;

// The first match of the pattern, or INVALID_FIND_HANDLE when nothing matches or the folder
// cannot be read.
FindHandle FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
// The next match; false when there is none.
bool FindNextFileA(FindHandle handle, WIN32_FIND_DATAA* data);
bool FindClose(FindHandle handle);

// Calendar fields of a file time, in coordinated universal time (through gmtime_r).
bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

namespace platform {

// The wildcard match of one name against the last part of a pattern, as described above.
bool WildcardMatch(const char* pattern, const char* name);

// A time in seconds (and nanoseconds) since 1970 as a file time.
FILETIME UnixTimeToFileTime(int64_t seconds, uint32_t nanoseconds);

}  // namespace platform
