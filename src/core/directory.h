// The directory listing: the disk files that match a wildcard pattern, with
// their attributes and last-write times, handed out by index. It reads the disk directly,
// never the data archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t DIR_FLAG_DIRECTORY = 1;
constexpr uint32_t DIR_FLAG_HIDDEN = 2;
constexpr uint32_t DIR_FLAG_SYSTEM = 4;
constexpr uint32_t DIR_FLAG_READONLY = 8;
constexpr uint32_t DIR_FLAG_ARCHIVE = 16;

class DirectoryList {
 public:
  struct Entry {
    std::string name;  // the pattern's folder part (with its separator) + the file name
    std::string time;  // last write, UTC, "%2i:%2i:%4i-%2i%2i" of day, month, year, hour, minute
    uint32_t flags = 0;
  };

  // Appends every match of the pattern ("*" and "?" as on the original platform, case
  // ignored) in the order the platform reports them; existing entries stay.
  void Scan(const std::string& pattern);
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  // The entry's name; empty outside 0 to count - 1.
  std::string GetEntry(int32_t index) const;
  // The entry's name without folder and extension; empty for a bad index.
  std::string GetEntryTitle(int32_t index) const;
  const Entry* GetEntryRecord(int32_t index) const;
  void Clear();

 private:
  std::vector<Entry> entries_;
};

// Deletes the object through its virtual destructor when there is one; the pointer becomes
// none.
template <typename T>
void SafeDelete(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}
