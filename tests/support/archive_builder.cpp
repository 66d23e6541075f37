/*
 * Builds in memory the byte images of data archives and localisation files that the tests feed to
 * the readers. An archive is a 36-byte header, the entries' stored bytes in the order they were
 * added, and then a zlib-packed directory of 276-byte records. Each header field can be
 * overridden, and hooks can edit the unpacked directory or the finished file to produce damaged
 * input. Also here are a working-folder guard, a substring counter, and a localisation builder
 * that writes UTF-16 code units low byte first.
 */
#include "support/archive_builder.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>

namespace testing_support {

std::string LE32(uint32_t v) {
  std::string s(4, '\0');
  // Byte i holds bits 8i to 8i+7, so 0x11223344 gives the bytes 44 33 22 11.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

std::string ZlibPack(const std::string& bytes) {
  // The buffer starts at zlib's worst case; compress lowers cap to the length it wrote, and the
  // string is cut to that length.
  uLongf cap = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(cap, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &cap, reinterpret_cast<const Bytef*>(bytes.data()),
           static_cast<uLong>(bytes.size()));
  out.resize(cap);
  return out;
}

ArchiveBuilder& ArchiveBuilder::Add(const std::string& name, const std::string& data, bool packed) {
  entries.push_back(Entry{name, data, packed, 0});
  return *this;
}

uint32_t ArchiveBuilder::DataOffset(size_t i) const {
  // Data begins right after the 36-byte header. Each earlier entry is packed again to measure it,
  // giving the same sizes Build stores.
  uint32_t at = 36;
  for (size_t k = 0; k < i; ++k) {
    at += static_cast<uint32_t>(entries[k].packed ? ZlibPack(entries[k].data).size()
                                                  : entries[k].data.size());
  }
  return at;
}

std::string ArchiveBuilder::Build() const {
  std::string data;
  std::string records;
  for (const Entry& e : entries) {
    std::string stored = e.packed ? ZlibPack(e.data) : e.data;
    std::string name(256, '\0');
    // The name field is 256 zero-padded bytes; a name of 256 bytes or more is cut and has no
    // terminator.
    std::memcpy(name.data(), e.name.data(), e.name.size() < 256 ? e.name.size() : 256);
    records += name;
    records += LE32(static_cast<uint32_t>(36 + data.size()));
    // The packed size is 0 for an entry stored as it is.
    records += LE32(e.packed ? static_cast<uint32_t>(stored.size()) : 0);
    records += LE32(0);
    records += LE32(static_cast<uint32_t>(e.data.size()));
    // Bit 0 marks a packed entry; flagsExtra adds any other bits.
    records += LE32((e.packed ? 1u : 0u) | e.flagsExtra);
    data += stored;
  }
  const uint32_t trueCount = static_cast<uint32_t>(entries.size());
  // Taken before editDirectory runs, so the header still describes the undamaged directory unless
  // a field is overridden.
  const uint32_t trueUnpacked = static_cast<uint32_t>(records.size());
  if (editDirectory) editDirectory(records);
  // A raw directory replaces the packed records, and any edit made to the records is then lost.
  std::string dir = rawDirectory ? *rawDirectory : ZlibPack(records);

  std::string file;
  file += LE32(magic.value_or(0x53415243));
  file += LE32(version.value_or(1));
  file += LE32(count.value_or(trueCount));
  // The directory follows the last entry's data.
  file += LE32(dirOffset.value_or(static_cast<uint32_t>(36 + data.size())));
  file += LE32(dirPacked.value_or(static_cast<uint32_t>(dir.size())));
  file += LE32(dirUnpacked.value_or(trueUnpacked));
  // Six words are 24 bytes; 12 zero bytes bring the header to 36.
  file += std::string(12, '\0');
  file += data;
  file += dir;
  if (editFile) editFile(file);
  return file;
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder)
    : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing if the old folder is gone.
  std::filesystem::current_path(previous_, ec);
}

size_t CountOccurrences(const std::string& haystack, const std::string& text) {
  // An empty text would match at every position without moving on, so it counts as 0.
  if (text.empty()) return 0;
  size_t n = 0;
  for (size_t at = haystack.find(text); at != std::string::npos;
       at = haystack.find(text, at + text.size())) {
    ++n;
  }
  return n;
}

std::string LocBuilder::Units(const std::u16string& text) {
  std::string s;
  for (char16_t c : text) {
    s += static_cast<char>(c & 0xFF);
    s += static_cast<char>((c >> 8) & 0xFF);
  }
  return s;
}

LocBuilder& LocBuilder::Add(const std::u16string& key, const std::u16string& text) {
  // The length counts UTF-16 code units, not bytes.
  body_ += LE32(static_cast<uint32_t>(key.size()));
  body_ += Units(key);
  body_ += LE32(static_cast<uint32_t>(text.size()));
  body_ += Units(text);
  return *this;
}

LocBuilder& LocBuilder::AddRaw(const std::string& bytes) {
  body_ += bytes;
  return *this;
}

std::string LocBuilder::Build(uint32_t magic) const {
  // The file is the magic word followed by the records, with no record count.
  return LE32(magic) + body_;
}

}  // namespace testing_support
