// Field readers and writers of save blocks: little-endian words and the 250-byte text
// fields. Readers work on a vfs::FileData from its read position and never look past its
// end; a read that does not fit moves the position to the end.
#pragma once

#include <cstdint>
#include <string>

namespace vfs {
struct FileData;
}

namespace util {

class AbstractFile;

constexpr uint32_t kSaveTextBytes = 250;

uint32_t SaveBytesLeft(const vfs::FileData& file);
bool ReadSaveU32(vfs::FileData& file, uint32_t& value);
bool ReadSaveI32(vfs::FileData& file, int32_t& value);
bool ReadSaveF32(vfs::FileData& file, float& value);
bool ReadSaveU8(vfs::FileData& file, uint8_t& value);
bool ReadSaveBytes(vfs::FileData& file, void* out, uint32_t count);
// The text up to the field's first zero byte, or all 250 bytes when it holds none.
bool ReadSaveText(vfs::FileData& file, std::string& text);
// False (and the position at the end) when count records of at least recordBytes each
// cannot be in what is left: a damaged count never makes a reader loop or allocate.
bool SaveCountFits(vfs::FileData& file, int64_t count, uint32_t recordBytes);
// Whether the text field at the position holds what WriteSaveText writes: a text (not empty
// unless allowed), its zero and only zeros after it. Finds lists again in damaged blocks.
bool SaveTextLooksWritten(const vfs::FileData& file, uint64_t position, bool mayBeEmpty);

bool WriteSaveU32(util::AbstractFile& file, uint32_t value);
bool WriteSaveI32(util::AbstractFile& file, int32_t value);
bool WriteSaveF32(util::AbstractFile& file, float value);
bool WriteSaveU8(util::AbstractFile& file, uint8_t value);
// Writes the text zero-padded into the field; a text of more than 249 bytes is cut at the
// last whole UTF-8 character that fits, with a log line naming it.
bool WriteSaveText(util::AbstractFile& file, const std::string& text);
// The text as WriteSaveText stores it.
std::string FitSaveText(const std::string& text, size_t maxBytes = kSaveTextBytes - 1);

}  // namespace util
