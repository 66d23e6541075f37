#include "core/str_man.h"

#include <cstdarg>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"

namespace lang {

namespace {

using namespace loc_format;

// A bounds-checked little-endian reader over the file's bytes.
class Reader {
 public:
  Reader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  uint32_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  bool ReadU32(uint32_t& v) {
    if (Left() < 4) return false;
    const uint8_t* p = data_ + pos_;
    v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    pos_ += 4;
    return true;
  }
  // Reads n UTF-16 little-endian units into a zero-filled buffer of 1,024 units.
  bool ReadUnits(uint32_t n, char16_t (&buffer)[kMaxUnits + 1]) {
    for (char16_t& c : buffer) c = 0;
    if (n > kMaxUnits || Left() / 2 < n) return false;
    const uint8_t* p = data_ + pos_;
    for (uint32_t i = 0; i < n; ++i) {
      buffer[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    }
    pos_ += 2 * n;
    return true;
  }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t pos_ = 0;
};

void LogDamaged() {
  VLOG(MSG_ERROR, "Error in reading Loc file!");
}

}  // namespace

StrMan& StrMan::Instance() {
  static StrMan table;
  return table;
}

bool StrMan::Load(const std::string& path) {
  Clear();
  vfs::FileData file;
  if (!vfs::FileSystem::Instance().Open(path, file)) {
    VLOG(MSG_ERROR, "Unable to load Language file " << path << "!");
    return false;
  }
  bool ok = LoadFromData(file, path);
  file.Release();
  return ok;
}

bool StrMan::LoadFromData(const vfs::FileData& file, const std::string& path) {
  Clear();
  Reader in(file.data, file.data ? file.size : 0);
  uint32_t magic = 0;
  if (!in.ReadU32(magic) || magic != kMagic) {
    VLOG(MSG_ERROR, "Unable to load Language file " << path << "!");
    return false;
  }
  char16_t key[kMaxUnits + 1];
  char16_t text[kMaxUnits + 1];
  while (!in.AtEnd()) {
    uint32_t k = 0, t = 0;
    if (!in.ReadU32(k)) {
      LogDamaged();
      break;
    }
    if (in.AtEnd()) break;  // a key length that ends the data exactly: a silent stop
    if (k > kMaxUnits || !in.ReadUnits(k, key)) {
      LogDamaged();
      break;
    }
    if (!in.ReadU32(t) || t > kMaxUnits || !in.ReadUnits(t, text)) {
      LogDamaged();
      break;
    }
    if (k == 0 || t == 0) continue;
    auto* entry = new StrEntry{std::u16string(text)};  // up to the first zero unit
    std::string narrow = util::WideToUtf8(std::u16string(key));
    if (Contains(narrow) || !Add(narrow, entry)) delete entry;  // the first record wins
  }
  return true;
}

std::u16string StrMan::GetString(const std::string& key) const {
  if (key.empty()) return std::u16string();
  StrEntry* e = Find(key);
  return e ? e->text : std::u16string();
}

std::u16string StrMan::GetStringW(const std::u16string& key) const {
  if (key.empty()) return std::u16string();
  return GetString(util::WideToUtf8(key));
}

std::u16string GetStringWithParams(const std::string& key, const std::vector<std::string>& params) {
  static const std::u16string kMarker = u"%PARAM%";
  std::u16string text = StrMan::Instance().GetString(key);
  if (text.empty()) return util::Utf8ToWide(key);
  for (const std::string& p : params) {
    std::u16string wide = util::Utf8ToWide(p);
    if (wide.empty()) break;
    size_t at = text.find(kMarker);
    if (at == std::u16string::npos) break;
    text.replace(at, kMarker.size(), wide);
  }
  return text;
}

std::u16string GetStringWithParams(const char* key, int count, ...) {
  std::vector<std::string> params;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count; ++i) {
    const char* p = va_arg(args, const char*);
    params.emplace_back(p ? p : "");
  }
  va_end(args);
  return GetStringWithParams(std::string(key ? key : ""), params);
}

}  // namespace lang
