// The localisation table: narrow (UTF-8) keys to wide (UTF-16) display texts,
// filled from one binary file per language, "localization/<language>.bin".
// The file is outside input: every length is checked against the data before it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/named_set.h"

namespace vfs {
struct FileData;
}

namespace lang {

namespace loc_format {
constexpr uint32_t kMagic = 0x6C6F6362;  // the bytes 62 63 6F 6C
constexpr uint32_t kMaxUnits = 1023;     // longest key or text, in UTF-16 units
}  // namespace loc_format

// One localised text.
struct StrEntry {
  std::u16string text;
};

class StrMan : public num::NamedSet<StrEntry*> {
 public:
  static StrMan& Instance();
  StrMan() = default;

  // Clears the table, then reads the file through the virtual file system. False (and an
  // empty table) when the file cannot be read or its magic is wrong; true otherwise, also
  // when reading stopped early at a damaged record (whose ERROR line is logged once).
  bool Load(const std::string& path);
  // The same over bytes already in memory; path only names the file in log lines.
  bool LoadFromData(const vfs::FileData& file, const std::string& path);

  // A copy of the text stored under the key; empty for an empty or missing key.
  std::u16string GetString(const std::string& key) const;
  std::u16string GetStringW(const std::u16string& key) const;
};

// The text of the key with each "%PARAM%" filled in turn by the next parameter; the key
// itself (as wide text) when the table has no text for it.
std::u16string GetStringWithParams(const std::string& key, const std::vector<std::string>& params);
// The same with count narrow texts (const char*) after the count.
std::u16string GetStringWithParams(const char* key, int count, ...);

}  // namespace lang
