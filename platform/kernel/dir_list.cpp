/*
 * Lists a folder in the find-first / find-next shape. FindFirstFileA splits the pattern into a
 * folder and a last part, reads every entry with opendir/readdir, and keeps the ones WildcardMatch
 * accepts and Describe can stat. It then sorts them with NameLess and returns a heap FindSearch
 * that holds the whole list. FindNextFileA hands the stored entries out one by one through the
 * next index, and FindClose frees the search, so each handle must reach FindClose once. Times
 * convert between Unix seconds and 100-nanosecond file-time ticks.
 */
#include "platform/kernel/dir_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// A snapshot of one search's results; next is the index FindNextFileA gives out next, and it
// starts at 1 because FindFirstFileA returns the first entry itself.
struct FindSearch {
  std::vector<WIN32_FIND_DATAA> matches;
  size_t next = 0;
};

namespace {

// Seconds between 1 January 1601 and 1 January 1970.
constexpr int64_t kEpochDelta = 11644473600LL;
// File-time ticks are 100 nanoseconds, so there are 10^7 per second.
constexpr int64_t kTicksPerSecond = 10000000LL;

// ASCII-only upper-casing: bytes outside 'a' to 'z', UTF-8 bytes included, are compared exactly.
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// "*" and "?" matched without regard to ASCII case.
bool GlobMatch(const char* p, const char* n) {
  // star is the last '*' seen and resume is the name position it has reached so far. On a mismatch
  // the '*' absorbs one more character and matching restarts after it. For "a*c" against "abxc",
  // the 'c' fails on 'b', then on 'x', then matches the final 'c'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      resume = n;
    } else if (*p == '?' || (*p && Upper(*p) == Upper(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  // Once the name is used up, only trailing stars may remain, so "abc*" matches "abc".
  return *p == 0;
}

// Compares bytes as unsigned after upper-casing, so non-ASCII bytes sort after ASCII ones. Names
// that are equal but for case fall back to strcmp, so "Readme" comes before "readme" and the order
// is total.
bool NameLess(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
  for (size_t i = 0;; ++i) {
    char x = Upper(a.cFileName[i]), y = Upper(b.cFileName[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    if (x == 0) break;
  }
  return std::strcmp(a.cFileName, b.cFileName) < 0;
}

FILETIME FromTimespec(const struct timespec& t) {
  return platform::UnixTimeToFileTime(static_cast<int64_t>(t.tv_sec),
                                      static_cast<uint32_t>(t.tv_nsec));
}

// Falls back to lstat so that a symbolic link with a missing target is still listed; it returns
// false, and the entry is skipped, only when both calls fail.
bool Describe(const std::string& full, const std::string& name, WIN32_FIND_DATAA* out) {
  struct stat st;
  if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return false;
  std::memset(out, 0, sizeof(*out));
  uint32_t attrs = 0;
  const bool dir = S_ISDIR(st.st_mode);
  if (dir) attrs |= FILE_ATTRIBUTE_DIRECTORY;
  // Unix dot-files show as hidden, but "." and ".." themselves do not.
  if (name[0] == '.' && name != "." && name != "..") {
    attrs |= FILE_ATTRIBUTE_HIDDEN;
  }
  // Anything that is neither a folder nor a regular file (a device, pipe, socket, or a link
  // described by lstat) is marked as system.
  if (!dir && !S_ISREG(st.st_mode)) attrs |= FILE_ATTRIBUTE_SYSTEM;
  // Read-only means that no one has a write bit; folders are never marked read-only.
  if (!dir && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    attrs |= FILE_ATTRIBUTE_READONLY;
  }
  if (S_ISREG(st.st_mode)) attrs |= FILE_ATTRIBUTE_ARCHIVE;
  if (attrs == 0) attrs = FILE_ATTRIBUTE_NORMAL;
  out->dwFileAttributes = attrs;
  // st_ctim is the status-change time, which stands in for the creation time.
  out->ftCreationTime = FromTimespec(st.st_ctim);
  out->ftLastAccessTime = FromTimespec(st.st_atim);
  out->ftLastWriteTime = FromTimespec(st.st_mtim);
  // Folders report size 0. The 64-bit size is split into halves, so 5,000,000,000 bytes gives high
  // 1 and low 705,032,704.
  uint64_t size = dir ? 0 : static_cast<uint64_t>(st.st_size);
  out->nFileSizeHigh = static_cast<uint32_t>(size >> 32);
  out->nFileSizeLow = static_cast<uint32_t>(size);
  // Names longer than 259 bytes are cut so the terminator always fits.
  size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
  std::memcpy(out->cFileName, name.data(), n);
  out->cFileName[n] = 0;
  return true;
}

}  // namespace

namespace platform {

// A null pattern or name matches nothing. The plain glob is tried first; the two rewrites below
// can only add matches.
bool WildcardMatch(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  if (GlobMatch(pattern, name)) return true;
  const size_t len = std::strlen(pattern);
  // "name.*" also matches "name", so "*.*" matches every name.
  if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*') {
    // For "*.*" the shorter pattern is "*", which matches "readme" even though "*.*" needs a dot.
    std::string shorter(pattern, len - 2);
    if (GlobMatch(shorter.c_str(), name)) return true;
  }
  // "name." matches "name" without any dot.
  if (len >= 2 && pattern[len - 1] == '.' && pattern[len - 2] != '.' &&
      std::strchr(name, '.') == nullptr) {
    // "readme." becomes "readme", which matches "README" but not "readme.txt". Patterns ending in
    // ".." are excluded above.
    std::string shorter(pattern, len - 1);
    if (GlobMatch(shorter.c_str(), name)) return true;
  }
  return false;
}

// Shifts seconds from 1970 to 1601 and scales them by 10^7, then adds whole 100 ns ticks. For 1 s
// and 250 ns this gives 116444736010000002. Times before 1601 give a zero file time.
FILETIME UnixTimeToFileTime(int64_t seconds, uint32_t nanoseconds) {
  FILETIME ft{0, 0};
  int64_t since1601 = seconds + kEpochDelta;
  if (since1601 < 0) return ft;
  uint64_t ticks = static_cast<uint64_t>(since1601) * kTicksPerSecond + nanoseconds / 100;
  ft.dwLowDateTime = static_cast<uint32_t>(ticks);
  ft.dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
  return ft;
}

}  // namespace platform

// Backslashes become slashes. Everything before the last slash is the folder: "." when there is
// none, "/" for "/x". An empty last part, as in "dir/", matches nothing.
FindHandle FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  if (!pattern || !data) return INVALID_FIND_HANDLE;
  std::string p = pattern;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string folder = ".";
  std::string part = p;
  size_t sep = p.rfind('/');
  if (sep != std::string::npos) {
    folder = sep == 0 ? "/" : p.substr(0, sep);
    part = p.substr(sep + 1);
  }
  if (part.empty()) return INVALID_FIND_HANDLE;

  // The whole folder is read and closed before returning, so later changes to it do not show in
  // this search.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return INVALID_FIND_HANDLE;
  auto* search = new FindSearch();
  while (struct dirent* ent = ::readdir(dir)) {
    if (!platform::WildcardMatch(part.c_str(), ent->d_name)) continue;
    WIN32_FIND_DATAA found;
    std::string name = ent->d_name;
    if (Describe(folder + "/" + name, name, &found)) {
      search->matches.push_back(found);
    }
  }
  ::closedir(dir);
  // An empty result gives no handle, so a caller never holds an empty search.
  if (search->matches.empty()) {
    delete search;
    return INVALID_FIND_HANDLE;
  }
  std::sort(search->matches.begin(), search->matches.end(), NameLess);
  *data = search->matches[0];
  search->next = 1;
  return search;
}

bool FindNextFileA(FindHandle handle, WIN32_FIND_DATAA* data) {
  // False once every stored match has been given; the handle stays valid until FindClose.
  if (!handle || !data || handle->next >= handle->matches.size()) return false;
  *data = handle->matches[handle->next++];
  return true;
}

bool FindClose(FindHandle handle) {
  if (!handle) return false;
  delete handle;
  return true;
}

// Ticks beyond the signed 64-bit range are refused. Whole seconds go back to 1970-based time for
// gmtime_r, and the remainder under a second becomes milliseconds at 10,000 ticks each.
bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (!fileTime || !systemTime) return false;
  uint64_t ticks =
      (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
  if (ticks > 0x7FFFFFFFFFFFFFFFull) return false;
  int64_t seconds = static_cast<int64_t>(ticks / kTicksPerSecond) - kEpochDelta;
  time_t t = static_cast<time_t>(seconds);
  struct tm parts;
  if (!::gmtime_r(&t, &parts)) return false;
  systemTime->wYear = static_cast<uint16_t>(parts.tm_year + 1900);
  systemTime->wMonth = static_cast<uint16_t>(parts.tm_mon + 1);
  systemTime->wDayOfWeek = static_cast<uint16_t>(parts.tm_wday);
  systemTime->wDay = static_cast<uint16_t>(parts.tm_mday);
  systemTime->wHour = static_cast<uint16_t>(parts.tm_hour);
  systemTime->wMinute = static_cast<uint16_t>(parts.tm_min);
  systemTime->wSecond = static_cast<uint16_t>(parts.tm_sec);
  systemTime->wMilliseconds = static_cast<uint16_t>((ticks % kTicksPerSecond) / 10000);
  return true;
}
