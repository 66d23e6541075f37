// The packed data archive ("cuca.arc"): a 36-byte header, a zlib-packed
// directory of 276-byte records, and entry data stored as they are or as zlib streams.
// The archive is outside input: every size, count, offset and name is checked against the
// file before it is used, and what does not fit is refused with an ERROR line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/named_set.h"

namespace vfs {

struct FileData;

namespace archive_format {
constexpr uint32_t kMagic = 0x53415243;  // the bytes 43 52 41 53, "CRAS"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 36;
constexpr uint32_t kRecordSize = 276;
constexpr uint32_t kNameSize = 256;
constexpr uint32_t kFlagPacked = 1;
// Entries that inflate to at most this many bytes stay cached after their first read.
constexpr uint32_t kCacheLimit = 16384;
// deflate never packs better than 1032 to 1; a directory or entry that claims more is
// refused before anything is allocated for it.
constexpr uint64_t kMaxInflateRatio = 1032;
}  // namespace archive_format

class Archive;

// One directory record in memory; the cache takes the place of the file's zero word.
struct ArchiveFileEntry {
  std::string name;                   // as stored (up to its terminator)
  uint32_t offset = 0;                // of the data from the start of the file
  uint32_t packedSize = 0;            // bytes stored when packed
  std::unique_ptr<uint8_t[]> cached;  // the contents once read; none until then
  uint32_t size = 0;                  // bytes once unpacked
  uint32_t flags = 0;                 // bit 0: packed
};

class Archive : public num::NamedSet<ArchiveFileEntry*> {
 public:
  using FileEntry = ArchiveFileEntry;

  Archive() = default;
  ~Archive() override;

  // Opens the file, checks the header (version before magic) and reads the directory.
  // False with an ERROR line "Unable to load archive <path>..." when anything does not fit;
  // nothing stays mounted then.
  bool Mount(const std::string& path);
  // Fills the record with a copy of the entry's contents; the caller names it. False when
  // the key is absent or the entry cannot be read.
  bool Open(uint32_t nameHash, FileData& out);
  // Reads the entry's contents into its cache. False when they are cached already, or when
  // they cannot be read (an ERROR line then, and nothing cached).
  bool LoadEntry(FileEntry& entry);
  // Appends the names of entries whose folder part equals folder (ignoring case) and, when
  // extension is not empty, whose extension equals it (ignoring case). Returns the count.
  uint32_t ListFiles(const std::string& folder, const std::string& extension,
                     std::vector<std::string>& out) const;

  const std::string& GetPath() const { return path_; }
  uint32_t GetFileSize() const { return fileSize_; }
  // How many times entry contents were read from the archive file (tests use it to see the
  // cache of small entries at work).
  uint32_t GetDiskReadCount() const { return diskReads_; }

 private:
  void Fail(const std::string& reason);

  util::FileIO file_;
  std::string path_;
  uint32_t fileSize_ = 0;
  uint32_t diskReads_ = 0;
};

}  // namespace vfs
