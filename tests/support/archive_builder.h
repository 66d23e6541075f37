// Builds data archives ("cuca.arc" format) and localisation files
// in memory for the tests, with hooks to damage any field.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Little-endian 32-bit word as 4 bytes.
std::string LE32(uint32_t value);
// One zlib stream (RFC 1950), as the zlib compress call writes it.
std::string ZlibPack(const std::string& bytes);

class ArchiveBuilder {
 public:
  struct Entry {
    std::string name;
    std::string data;
    bool packed = false;
    uint32_t flagsExtra = 0;  // other flag bits, which the reader ignores
  };

  ArchiveBuilder& Add(const std::string& name, const std::string& data, bool packed = false);

  // Header fields left empty take their true values.
  std::optional<uint32_t> magic, version, count, dirOffset, dirPacked, dirUnpacked;
  // Runs on the unpacked directory (count x 276 bytes) before it is packed.
  std::function<void(std::string& records)> editDirectory;
  // When set, stored as the directory in place of the packed records.
  std::optional<std::string> rawDirectory;
  // Runs on the whole file at the end.
  std::function<void(std::string& file)> editFile;

  std::string Build() const;
  // Where entry i's stored bytes begin in the built file.
  uint32_t DataOffset(size_t i) const;

  std::vector<Entry> entries;
};

// One record of a localisation file.
struct LocRecord {
  std::u16string key;
  std::u16string text;
};

// Makes a folder the working folder while alive (the file system reads loose files relative
// to it) and restores the previous one afterwards.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder);
  ~ScopedWorkingFolder();
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  std::string previous_;
};

// How many times text occurs in haystack.
size_t CountOccurrences(const std::string& haystack, const std::string& text);

class LocBuilder {
 public:
  LocBuilder& Add(const std::u16string& key, const std::u16string& text);
  // Raw bytes appended after the records.
  LocBuilder& AddRaw(const std::string& bytes);
  std::string Build(uint32_t magic = 0x6C6F6362) const;

  static std::string Units(const std::u16string& text);

 private:
  std::string body_;
};

}  // namespace testing_support
