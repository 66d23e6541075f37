/*
 * Lists the disk files that match a wildcard through the platform's find-first and find-next
 * calls. Each match becomes an Entry holding a name prefixed with the pattern's folder part, a
 * formatted write time and attribute flags mapped to the DIR_FLAG bits. Entries accumulate across
 * Scan calls until Clear, and every index-based getter goes through GetEntryRecord's bounds check.
 */
#include "core/directory.h"

#include <cstdio>

#include "platform/kernel/dir_list.h"

namespace {

// Translates each platform attribute bit into its DIR_FLAG counterpart one at a time, so
// attributes without a counterpart are dropped.
uint32_t FlagsOf(uint32_t attributes) {
  uint32_t flags = 0;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) flags |= DIR_FLAG_DIRECTORY;
  if (attributes & FILE_ATTRIBUTE_HIDDEN) flags |= DIR_FLAG_HIDDEN;
  if (attributes & FILE_ATTRIBUTE_SYSTEM) flags |= DIR_FLAG_SYSTEM;
  if (attributes & FILE_ATTRIBUTE_READONLY) flags |= DIR_FLAG_READONLY;
  if (attributes & FILE_ATTRIBUTE_ARCHIVE) flags |= DIR_FLAG_ARCHIVE;
  return flags;
}

std::string TimeText(const FILETIME& written) {
  SYSTEMTIME t{};
  FileTimeToSystemTime(&written, &t);
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%2i:%2i:%4i-%2i%2i", t.wDay, t.wMonth, t.wYear, t.wHour,
                t.wMinute);
  return buf;
}

}  // namespace

void DirectoryList::Scan(const std::string& pattern) {
  std::string prefix;
  size_t sep = pattern.find_last_of("/\\");
  if (sep != std::string::npos && sep > 0) prefix = pattern.substr(0, sep + 1);

  WIN32_FIND_DATAA found;
  FindHandle h = FindFirstFileA(pattern.c_str(), &found);
  // No match at all leaves the list untouched and is not reported.
  if (h == INVALID_FIND_HANDLE) return;
  do {
    Entry e;
    e.name = prefix + found.cFileName;
    e.time = TimeText(found.ftLastWriteTime);
    e.flags = FlagsOf(found.dwFileAttributes);
    entries_.push_back(std::move(e));
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

std::string DirectoryList::GetEntry(int32_t index) const {
  const Entry* e = GetEntryRecord(index);
  return e ? e->name : std::string();
}

std::string DirectoryList::GetEntryTitle(int32_t index) const {
  const Entry* e = GetEntryRecord(index);
  if (!e) return std::string();
  const std::string& n = e->name;
  size_t sep = n.find_last_of("/\\");
  size_t start = sep == std::string::npos ? 0 : sep + 1;
  size_t dot = n.rfind('.');
  // A dot before the last separator belongs to a folder, so the title keeps the whole file name:
  // "a.b/c" gives "c".
  if (dot == std::string::npos || dot < start) return n.substr(start);
  return n.substr(start, dot - start);
}

const DirectoryList::Entry* DirectoryList::GetEntryRecord(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

void DirectoryList::Clear() {
  // Swapping with an empty vector also releases the storage, which clear() alone would keep.
  std::vector<Entry>().swap(entries_);
}
