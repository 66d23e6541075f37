/*
 * Reads and writes the fixed-width little-endian fields of save data. Reads go through SaveIoTake,
 * which bounds-checks against the bytes left. On a short read it moves the position to the end so
 * every later read fails too, and each reader zeroes its output first. SaveCountFits and
 * SaveTextLooksWritten let a loader check a count or a text field before trusting it. Writers
 * encode the same layouts onto an AbstractFile, with text stored in a zero-padded field of
 * kSaveTextBytes bytes.
 */
#include "core/save_io.h"

#include <bit>
#include <cstring>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "platform/kernel/byte_reader.h"

namespace util {

namespace {

// Takes n bytes at the read position through the bounds-checked reader.
bool SaveIoTake(vfs::FileData& file, void* out, uint32_t n) {
  const uint32_t left = SaveBytesLeft(file);
  platform::ByteReader reader(file.data ? file.data + file.position : nullptr, left);
  if (!reader.Bytes(out, n)) {
    // Jumping to the end makes the failure sticky: SaveBytesLeft then gives 0.
    file.position = file.size;
    return false;
  }
  file.position += n;
  return true;
}

}  // namespace

uint32_t SaveBytesLeft(const vfs::FileData& file) {
  // A position past the size counts as nothing left instead of wrapping the unsigned difference.
  if (!file.data || file.position >= file.size) return 0;
  return file.size - file.position;
}

bool ReadSaveU32(vfs::FileData& file, uint32_t& value) {
  uint8_t b[4];
  value = 0;
  if (!SaveIoTake(file, b, 4)) return false;
  value = platform::byte_detail::LoadLE(b, 4);
  return true;
}

bool ReadSaveI32(vfs::FileData& file, int32_t& value) {
  uint32_t v = 0;
  bool ok = ReadSaveU32(file, v);
  // On failure v stays 0, so the output is 0 (or 0.0f in the float reader), as in the unsigned
  // reader.
  value = static_cast<int32_t>(v);
  return ok;
}

bool ReadSaveF32(vfs::FileData& file, float& value) {
  uint32_t v = 0;
  bool ok = ReadSaveU32(file, v);
  value = std::bit_cast<float>(v);
  return ok;
}

bool ReadSaveU8(vfs::FileData& file, uint8_t& value) {
  value = 0;
  return SaveIoTake(file, &value, 1);
}

bool ReadSaveBytes(vfs::FileData& file, void* out, uint32_t count) {
  return SaveIoTake(file, out, count);
}

bool ReadSaveText(vfs::FileData& file, std::string& text) {
  char field[kSaveTextBytes];
  text.clear();
  if (!SaveIoTake(file, field, kSaveTextBytes)) return false;
  // The text ends at the first zero byte, or fills the whole field when it has none.
  text.assign(field, strnlen(field, kSaveTextBytes));
  return true;
}

bool SaveCountFits(vfs::FileData& file, int64_t count, uint32_t recordBytes) {
  if (count <= 0) return true;
  // The product is taken in 64 bits; e.g. 1000 records of 8 bytes need 8000 bytes left.
  if (count * static_cast<int64_t>(recordBytes) <= static_cast<int64_t>(SaveBytesLeft(file)))
    return true;
  VLOG(MSG_ERROR, "Save block count " << count << " does not fit the " << SaveBytesLeft(file)
                                      << " bytes left");
  file.position = file.size;
  return false;
}

bool SaveTextLooksWritten(const vfs::FileData& file, uint64_t position, bool mayBeEmpty) {
  // The field must lie inside the data, hold a zero terminator, and be zero from there to its end;
  // a leading zero is accepted only with mayBeEmpty.
  if (!file.data || position + kSaveTextBytes > file.size) return false;
  const uint8_t* field = file.data + position;
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(field, 0, kSaveTextBytes));
  if (!zero || (zero == field && !mayBeEmpty)) return false;
  for (const uint8_t* p = zero; p < field + kSaveTextBytes; ++p) {
    if (*p != 0) return false;
  }
  return true;
}

bool WriteSaveU32(util::AbstractFile& file, uint32_t value) {
  uint8_t b[4];
  platform::byte_detail::StoreLE(b, 4, value);
  return file.Write(b, 4);
}

bool WriteSaveI32(util::AbstractFile& file, int32_t value) {
  return WriteSaveU32(file, static_cast<uint32_t>(value));
}

bool WriteSaveF32(util::AbstractFile& file, float value) {
  return WriteSaveU32(file, std::bit_cast<uint32_t>(value));
}

bool WriteSaveU8(util::AbstractFile& file, uint8_t value) {
  return file.Write(&value, 1);
}

std::string FitSaveText(const std::string& text, size_t maxBytes) {
  // A zero byte ends the stored text anyway.
  std::string t = text.substr(0, text.find('\0'));
  if (t.size() <= maxBytes) return t;
  size_t cut = maxBytes;
  // Step back over UTF-8 continuation bytes so no character is split.
  while (cut > 0 && (static_cast<uint8_t>(t[cut]) & 0xC0) == 0x80) --cut;
  return t.substr(0, cut);
}

bool WriteSaveText(util::AbstractFile& file, const std::string& text) {
  // Zero-filled so the bytes after the text are all zero, the layout SaveTextLooksWritten accepts.
  char field[kSaveTextBytes] = {};
  std::string fitted = FitSaveText(text);
  // The warning is given only for text without a zero byte, so text shortened at an embedded zero
  // is not reported.
  if (fitted.size() < text.size() && text.find('\0') == std::string::npos) {
    VLOG(MSG_WARNING, "Save text cut to " << fitted.size() << " bytes: " << text);
  }
  std::memcpy(field, fitted.data(), fitted.size());
  return file.Write(field, kSaveTextBytes);
}

}  // namespace util
