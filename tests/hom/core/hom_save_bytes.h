// Builds expected save bytes field by field, and reads written ones back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/file.h"
#include "core/file_system.h"

namespace hom_test {

class Bytes {
 public:
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<char>(v >> (8 * i)));
    return *this;
  }
  Bytes& F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return U32(v);
  }
  Bytes& U8(uint8_t v) {
    b_.push_back(static_cast<char>(v));
    return *this;
  }
  // A 250-byte text field, zero-padded.
  Bytes& Text(const std::string& t) {
    std::string field = t;
    field.resize(250, '\0');
    b_ += field;
    return *this;
  }
  Bytes& Raw(const std::string& raw) {
    b_ += raw;
    return *this;
  }
  Bytes& Append(const Bytes& other) { return Raw(other.str()); }
  // An empty keyword block.
  Bytes& EmptyKeywords() {
    U32(0x6B776400).U32(0).U32(7);
    for (int i = 0; i < 7; ++i) U32(0);
    return U32(0x075DB389);
  }
  const std::string& str() const { return b_; }

 private:
  std::string b_;
};

// Lets the file read the string's bytes in place; the string must outlive it.
inline void FileOver(vfs::FileData& file, std::string& bytes) {
  file.data = reinterpret_cast<uint8_t*>(bytes.data());
  file.size = static_cast<uint32_t>(bytes.size());
  file.position = 0;
  file.ownsData = false;
}

inline std::string ToBytes(util::MemoryFile& file) {
  return std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetPosition());
}

}  // namespace hom_test
