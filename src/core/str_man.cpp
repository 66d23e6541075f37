/*
 * Holds the process's language table as one instance, filled from a file or a memory block. The
 * block starts with a 32-bit magic word, followed by records of a key length with its UTF-16 units
 * and a text length with its units. Entries are stored under their UTF-8 key and looked up to
 * return UTF-16 text. GetStringWithParams then replaces "%PARAM%" markers in order.
 */
#include "core/str_man.h"

#include <cstdarg>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "platform/kernel/byte_reader.h"

namespace lang {

namespace {

using namespace loc_format;

// Reads n UTF-16 little-endian units into a zero-filled buffer of 1,024 units; false when
// n is over the limit or the units are not all there.
bool ReadUnits(platform::ByteReader& in, uint32_t n, char16_t (&buffer)[kMaxUnits + 1]) {
  // The buffer is zeroed first and holds one unit more than the limit, so every key or text ends
  // in a zero.
  for (char16_t& c : buffer) c = 0;
  if (n > kMaxUnits) return false;
  // A short read is caught once after the loop through Failed, not on each unit.
  for (uint32_t i = 0; i < n; ++i) buffer[i] = static_cast<char16_t>(in.U16());
  return !in.Failed();
}

void LogDamaged(const std::string& path, size_t entries) {
  VLOG(MSG_ERROR, "Error in reading Loc file " << path << ": cut short or damaged after "
                                               << entries << " entries!");
}

}  // namespace

StrMan& StrMan::Instance() {
  static StrMan table;
  return table;
}

bool StrMan::Load(const std::string& path) {
  // LoadFromData clears again, so both entry points start from an empty table.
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
  // A null data pointer reads as zero bytes, so the magic read fails and nothing is loaded.
  platform::ByteReader in(file.data, file.data ? file.size : 0);
  const uint32_t magic = in.U32();
  if (in.Failed() || magic != kMagic) {
    VLOG(MSG_ERROR, "Unable to load Language file " << path << "!");
    return false;
  }
  char16_t key[kMaxUnits + 1];
  char16_t text[kMaxUnits + 1];
  size_t count = 0;
  while (!in.AtEnd()) {
    const uint32_t k = in.U32();
    if (in.Failed()) {
      // After a valid magic word, damage stops the loop, but the entries already read stay, and
      // the load still reports success.
      LogDamaged(path, count);
      break;
    }
    if (in.AtEnd()) break;  // a key length that ends the data exactly: a silent stop
    if (k > kMaxUnits || !ReadUnits(in, k, key)) {
      LogDamaged(path, count);
      break;
    }
    const uint32_t t = in.U32();
    if (in.Failed() || t > kMaxUnits || !ReadUnits(in, t, text)) {
      LogDamaged(path, count);
      break;
    }
    ++count;
    // A record with an empty key or text still counts toward the logged entry number, but it is
    // not stored.
    if (k == 0 || t == 0) continue;
    auto entry = std::make_unique<StrEntry>(StrEntry{std::u16string(text)});  // to the first zero
    std::string narrow = util::WideToUtf8(std::u16string(key));
    Add(narrow, std::move(entry));  // the first record wins
  }
  return true;
}

std::u16string StrMan::GetString(const std::string& key) const {
  if (key.empty()) return std::u16string();
  StrEntry* e = Find(key);
  // Empty keys and missing keys give the same empty text.
  return e ? e->text : std::u16string();
}

std::u16string StrMan::GetStringW(const std::u16string& key) const {
  if (key.empty()) return std::u16string();
  return GetString(util::WideToUtf8(key));
}

std::u16string GetStringWithParams(const std::string& key, const std::vector<std::string>& params) {
  static const std::u16string kMarker = u"%PARAM%";
  std::u16string text = StrMan::Instance().GetString(key);
  // A missing entry shows the key itself, widened, instead of blank text.
  if (text.empty()) return util::Utf8ToWide(key);
  // Each parameter fills the first remaining marker. Example: "%PARAM% of %PARAM%" with "3" and
  // "5" gives "3 of 5". An empty parameter, or running out of markers, stops the filling and
  // leaves the later markers as they are.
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
    // A null argument becomes empty, which stops the marker filling at that parameter.
    params.emplace_back(p ? p : "");
  }
  va_end(args);
  return GetStringWithParams(std::string(key ? key : ""), params);
}

}  // namespace lang
