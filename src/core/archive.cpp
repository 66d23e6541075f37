/*
 * Mounts a zlib-packed archive and serves its entries. Mount reads a header, inflates the
 * directory of fixed-size records, checks each record against the file size and an inflation
 * bound, and only then registers the entries by name. Open finds an entry by name hash, has
 * LoadEntry read or inflate its bytes into the entry's cache, and hands the caller a
 * zero-terminated copy. Fail is the shared error path: it logs, calls Clear and closes the file,
 * so a failed mount leaves nothing mounted. ListFiles filters the registered names by folder and
 * extension.
 */
#include "core/archive.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"
#include "platform/kernel/byte_reader.h"

namespace vfs {

namespace {

using namespace archive_format;

// Mode 37: read, binary, and bit 32 that the archive reader passes.
constexpr uint32_t kArchiveOpenMode = util::FILE_READ | util::FILE_BINARY | 32;

// The most bytes a zlib stream of packed bytes can inflate to.
uint64_t MaxInflated(uint32_t packed) {
  // Widened to 64 bits so that a large packed size times the ratio cannot wrap around.
  return static_cast<uint64_t>(packed) * kMaxInflateRatio;
}

}  // namespace

Archive::~Archive() {
  file_.Close();
}

void Archive::Fail(const std::string& reason) {
  VLOG(MSG_ERROR, "Unable to load archive " << path_ << " : " << reason);
  Clear();
  file_.Close();
  // Zeroing the size makes any later bounds check against fileSize_ fail.
  fileSize_ = 0;
}

bool Archive::Mount(const std::string& path) {
  Clear();
  file_.Close();
  path_ = path;
  if (!file_.Open(path, kArchiveOpenMode)) {
    VLOG(MSG_ERROR, "Unable to load archive " << path);
    return false;
  }
  fileSize_ = file_.GetSize();

  uint8_t header[kHeaderSize];
  if (fileSize_ < kHeaderSize || !file_.Read(header, kHeaderSize)) {
    Fail("the file is shorter than its 36-byte header");
    return false;
  }
  // Only six 32-bit words are read from the header; any remaining header bytes are ignored.
  platform::ByteReader in(header, kHeaderSize);
  const uint32_t magic = in.U32();
  const uint32_t version = in.U32();
  const uint32_t count = in.U32();
  const uint32_t dirOffset = in.U32();
  const uint32_t dirPacked = in.U32();
  const uint32_t dirUnpacked = in.U32();
  // The version is tested before the magic.
  if (version != kVersion) {
    Fail("illegal version number");
    return false;
  }
  if (magic != kMagic) {
    Fail("illegal magic number");
    return false;
  }
  // Multiplied in 64 bits so a huge count cannot overflow before it is compared.
  const uint64_t dirSize = static_cast<uint64_t>(count) * kRecordSize;

  // The header must claim exactly count records, so an inconsistent header is refused before
  // anything is allocated.
  if (dirUnpacked != dirSize) {
    Fail("the directory size " + std::to_string(dirUnpacked) + " does not match " +
         std::to_string(count) + " entries of 276 bytes");
    return false;
  }
  // Reaching this with count 0 means dirUnpacked was also 0, so nothing is read or added.
  if (count == 0) return true;  // an empty archive holds nothing to read
  // Summed in 64 bits so an offset near the 32-bit limit cannot wrap past the check.
  if (static_cast<uint64_t>(dirOffset) + dirPacked > fileSize_) {
    Fail("the directory lies beyond the end of the file");
    return false;
  }
  // A zero packed size, or a directory larger than its packed bytes could inflate to, is refused;
  // this bounds the allocation below.
  if (dirPacked == 0 || dirSize > MaxInflated(dirPacked)) {
    Fail("the directory of " + std::to_string(count) +
         " entries cannot come from its packed size " + std::to_string(dirPacked));
    return false;
  }

  // nothrow turns a failed allocation into a Fail instead of an exception.
  std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[dirPacked]);
  std::unique_ptr<uint8_t[]> records(new (std::nothrow) uint8_t[dirSize]);
  if (!packed || !records) {
    Fail("no memory for the directory");
    return false;
  }
  file_.Seek(dirOffset);
  if (!file_.Read(packed.get(), dirPacked)) {
    Fail("the directory cannot be read");
    return false;
  }
  // produced goes in as the buffer's capacity and comes back as the inflated length; requiring
  // equality rejects a stream that inflates short.
  uLongf produced = static_cast<uLongf>(dirSize);
  int z = uncompress(records.get(), &produced, packed.get(), dirPacked);
  if (z != Z_OK || produced != dirSize) {
    Fail("the directory does not inflate");
    return false;
  }
  packed.reset();

  // Check every record before any is added, so a damaged directory mounts nothing.
  std::vector<std::unique_ptr<FileEntry>> read;
  read.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = records.get() + static_cast<size_t>(i) * kRecordSize;
    // The name field must hold a zero byte; the name is the bytes before it.
    const void* end = std::memchr(r, 0, kNameSize);
    if (!end) {
      Fail("entry " + std::to_string(i) + " has a name without a terminator");
      return false;
    }
    auto e = std::make_unique<FileEntry>();
    e->name.assign(reinterpret_cast<const char*>(r),
                   static_cast<size_t>(static_cast<const uint8_t*>(end) - r));
    // After the name come, in order: offset, packed size, a skipped word, unpacked size and flags.
    platform::ByteReader fields(r + kNameSize, kRecordSize - kNameSize);
    e->offset = fields.U32();
    e->packedSize = fields.U32();
    fields.Skip(4);  // the zero word the cache takes the place of
    e->size = fields.U32();
    e->flags = fields.U32();
    const bool isPacked = (e->flags & kFlagPacked) != 0;
    // A packed entry occupies packedSize bytes on disk, an unpacked one size bytes.
    const uint32_t stored = isPacked ? e->packedSize : e->size;
    if (static_cast<uint64_t>(e->offset) + stored > fileSize_) {
      Fail("entry " + e->name + " lies beyond the end of the file");
      return false;
    }
    if (isPacked && e->size > MaxInflated(e->packedSize)) {
      Fail("entry " + e->name + " claims " + std::to_string(e->size) +
           " bytes from its packed size " + std::to_string(e->packedSize));
      return false;
    }
    read.push_back(std::move(e));
  }
  for (auto& e : read) {
    // The first of two equal names wins.
    if (Find(e->name)) continue;
    Add(e->name, std::move(e));
  }
  return true;
}

bool Archive::LoadEntry(FileEntry& entry) {
  // Returns false when already cached; Open checks the cache rather than this result.
  if (entry.cached) return false;
  const bool isPacked = (entry.flags & kFlagPacked) != 0;
  // At least one byte, so an empty entry still gets a non-null buffer.
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[entry.size ? entry.size : 1]);
  if (!block) {
    VLOG(MSG_ERROR,
         "Unable to read archive entry " << entry.name << " from " << path_ << " : no memory");
    return false;
  }
  // An empty unpacked entry is cached without touching the file.
  if (!isPacked && entry.size == 0) {
    entry.cached = std::move(block);
    return true;
  }
  ++diskReads_;
  file_.Seek(entry.offset);
  if (isPacked) {
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow)
                                          uint8_t[entry.packedSize ? entry.packedSize : 1]);
    // A packed entry with a zero packed size is treated as a short read.
    if (!packed || entry.packedSize == 0 || !file_.Read(packed.get(), entry.packedSize)) {
      VLOG(MSG_ERROR,
           "Unable to read archive entry " << entry.name << " from " << path_ << " : short read");
      return false;
    }
    // Inflation is capped at entry.size; on success the size becomes the actual inflated length,
    // which can be smaller.
    uLongf produced = entry.size;
    int z = uncompress(block.get(), &produced, packed.get(), entry.packedSize);
    if (z != Z_OK) {
      VLOG(MSG_ERROR, "Unable to read archive entry " << entry.name << " from " << path_
                                                      << " : it does not inflate");
      return false;
    }
    entry.size = static_cast<uint32_t>(produced);
  } else if (!file_.Read(block.get(), entry.size)) {
    VLOG(MSG_ERROR,
         "Unable to read archive entry " << entry.name << " from " << path_ << " : short read");
    return false;
  }
  entry.cached = std::move(block);
  return true;
}

bool Archive::Open(uint32_t nameHash, FileData& out) {
  FileEntry* entry = FindKey(nameHash);
  if (!entry) return false;
  out.FreeData();
  out.ownsData = true;
  LoadEntry(*entry);  // false also when cached already; the cache decides
  if (!entry->cached) return false;
  // One extra byte holds a terminating zero, so callers can treat text data as a C string.
  auto* copy = new (std::nothrow) uint8_t[static_cast<size_t>(entry->size) + 1];
  if (!copy) return false;
  if (entry->size > 0) std::memcpy(copy, entry->cached.get(), entry->size);
  copy[entry->size] = 0;
  out.data = copy;
  out.size = entry->size;
  out.position = 0;
  // Deliberate: large entries are not kept, so every open of one reads the file again.
  if (entry->size > kCacheLimit) entry->cached.reset();
  return true;
}

uint32_t Archive::ListFiles(const std::string& folder, const std::string& extension,
                            std::vector<std::string>& out) const {
  uint32_t added = 0;
  for (const auto& kv : *this) {
    const FileEntry* e = kv.second.get();
    // The name must be longer than the folder for anything to follow the separator.
    if (!e || e->name.size() <= folder.size()) continue;
    size_t sep = e->name.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0) continue;
    // Everything before the last separator must equal the folder, ignoring case, so only direct
    // children match: folder "data" matches "data/a.txt" but not "data/sub/a.txt".
    if (!util::EqualsNoCase(e->name.substr(0, sep), folder)) continue;
    // An empty extension accepts every name; otherwise the text after the last dot must match,
    // ignoring case.
    if (!extension.empty()) {
      size_t dot = e->name.rfind('.');
      if (dot == std::string::npos || !util::EqualsNoCase(e->name.substr(dot + 1), extension)) continue;
    }
    out.push_back(e->name);
    ++added;
  }
  return added;
}

}  // namespace vfs
