/*
 * FileSystem is a single instance that owns the mounted archives in mount order. Open takes one of
 * two routes. A path inside the user folder is read straight from disk as given. Any other path is
 * lower-cased, reduced by NormalizePath to folder/name and hashed, then offered to each archive in
 * turn; it is read from disk under the reduced name only when no archive holds it. Each read fills
 * a FileData, which frees its block through FreeData when ownsData is set and serves sequential
 * reads from its position.
 */
#include "core/file_system.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/archive.h"
#include "core/file.h"
#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"

namespace vfs {

namespace {

// Mode 133: read, binary, and bit 128 that the disk reader passes.
constexpr uint32_t kDiskReadMode = util::FILE_READ | util::FILE_BINARY | 128;

// A part that would make the reduced path absolute or leave the data folder.
bool IsUnsafePart(const std::string& part) {
  // Any such part refuses the whole path; the empty case covers a path ending in a separator, such
  // as "maps/".
  return part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos ||
         part.find('\0') != std::string::npos;
}

}  // namespace

bool FileData::Read(void* dest, uint32_t count) {
  // The 64-bit sum keeps a large count from wrapping: position 10, size 20 and count 0xFFFFFFFF
  // are refused instead of passing the check.
  if (static_cast<uint64_t>(position) + count > size) {
    position = size;
    return false;
  }
  if (count > 0) std::memcpy(dest, data + position, count);
  position += count;
  return true;
}

void FileData::Release() {
  FreeData();
  name.clear();
}

void FileData::FreeData() {
  // Data this FileData does not own is only forgotten, never freed.
  if (ownsData) delete[] data;
  data = nullptr;
  size = 0;
  position = 0;
}

FileSystem& FileSystem::Instance() {
  static FileSystem fs;
  return fs;
}

FileSystem::~FileSystem() {
  UnmountAll();
}

Archive* FileSystem::MountArchive(const std::string& path) {
  auto archive = std::make_unique<Archive>();
  if (!archive->Mount(path)) return nullptr;
  // emplace_back returns the stored unique_ptr, so the pointer handed out stays owned by the list.
  return archives_.emplace_back(std::move(archive)).get();
}

void FileSystem::UnmountAll() {
  // The archives go after the list is empty.
  std::vector<std::unique_ptr<Archive>> old;
  old.swap(archives_);
}

bool FileSystem::NormalizePath(std::string& path) {
  std::string folder;
  std::string name = path;
  bool hasFolder = false;
  size_t last = path.find_last_of("/\\");
  if (last != std::string::npos) {
    hasFolder = true;
    name = path.substr(last + 1);
    // Finds the separator before the last one, skipping the search when the last sits at 0:
    // "a/b/c.txt" gives folder "b" and name "c.txt", while "/c.txt" gives an empty folder, which
    // the rule refuses.
    size_t before = last == 0 ? std::string::npos : path.find_last_of("/\\", last - 1);
    size_t start = before == std::string::npos ? 0 : before + 1;
    folder = path.substr(start, last - start);
  }
  if (IsUnsafePart(name) || (hasFolder && IsUnsafePart(folder))) {
    VLOG(MSG_ERROR, "Refused path " << path
                                    << " : a data path is one folder and a file name, never "
                                       "absolute and never \".\", \"..\" or a drive");
    return false;
  }
  // Separators become "/"; a bare name with no separator is left as it was.
  if (hasFolder) path = folder + "/" + name;
  return true;
}

void FileSystem::SetUserFolder(const std::string& folder) {
  userFolder_ = folder;
  if (!userFolder_.empty() && userFolder_.back() != '/') userFolder_ += '/';
}

bool FileSystem::IsUserPath(const std::string& path) const {
  // The path must be strictly longer than the folder, so the folder itself is not a user path.
  if (userFolder_.empty() || path.size() <= userFolder_.size() ||
      path.compare(0, userFolder_.size(), userFolder_) != 0) {
    return false;
  }
  const std::string rest = path.substr(userFolder_.size());
  for (const std::string& part : util::Tokenize(rest, "/\\", false)) {
    if (IsUnsafePart(part)) return false;
  }
  return true;
}

bool FileSystem::Open(const std::string& path, FileData& out) {
  if (path.empty()) return false;
  // User paths skip lower-casing, the path rule and the archives entirely.
  if (IsUserPath(path)) {
    if (!ReadDiskFile(path, out)) return false;
    out.name = path;
    return true;
  }
  std::string lower = util::ToLower(path);
  if (lower != path) {
    VLOG(MSG_ERROR,
         "Case sensitivity error! The filename you're using is case sensitive. Use "
         "lowercase only! : "
             << path << " corrected to " << lower);
  }
  if (!NormalizePath(lower)) return false;
  const uint32_t key = HashName(lower, true);
  for (const auto& a : archives_) {
    if (a->Open(key, out)) {
      out.name = lower;
      return true;
    }
  }
  // The disk fallback uses the reduced lower-case name, relative to the working folder.
  return ReadDiskFile(lower, out);
}

bool FileSystem::Exists(const std::string& path) {
  if (path.empty()) return false;
  std::string reduced = path;
  if (NormalizePath(reduced)) {
    for (const auto& a : archives_) {
      // Exists does not lower-case before the archive lookup, and the disk check below uses the
      // path as passed rather than the reduced one.
      if (a->Find(reduced)) return true;
    }
  }
  return util::FileIO::Exists(path);
}

uint32_t FileSystem::ListArchiveFiles(const std::string& folder, const std::string& extension,
                                      std::vector<std::string>& out) {
  uint32_t total = 0;
  for (const auto& a : archives_) total += a->ListFiles(folder, extension, out);
  return total;
}

bool FileSystem::ReadDiskFile(const std::string& path, FileData& out) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  // A folder opens for reading on Linux; only regular files are data.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  util::FileIO file;
  if (!file.Open(path, kDiskReadMode)) return false;
  uint32_t size = file.GetSize();
  // GetSize saturates at 0xFFFFFFFF, so that value marks a file too large for a 32-bit size.
  if (size == 0xFFFFFFFFu) return false;  // 4 GiB or more: beyond a 32-bit size
  // One extra byte holds a zero after the data, so the contents can be read as a C string even
  // though FileData does not promise it.
  auto* block = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1];
  if (!block) return false;
  block[size] = 0;
  if (size > 0 && !file.Read(block, size)) {
    delete[] block;
    return false;
  }
  // The old contents of out are freed only after the new block has been read, so a failed read
  // leaves out as it was.
  out.FreeData();
  out.ownsData = true;
  out.name = path;
  out.size = size;
  out.data = block;
  return true;
}

}  // namespace vfs
