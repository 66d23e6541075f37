#include "core/file_system.h"

#include <cstring>
#include <new>

#include "core/file.h"
#include "core/string_util.h"

namespace vfs {

bool FileData::Read(void* dest, uint32_t count) {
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
  if (ownsData) delete[] data;
  data = nullptr;
  size = 0;
  position = 0;
}

FileSystem& FileSystem::Instance() {
  static FileSystem fs;
  return fs;
}

bool FileSystem::Open(const std::string& path, FileData& out) {
  if (path.empty()) return false;
  return ReadDiskFile(util::ToLower(path), out);
}

bool FileSystem::Exists(const std::string& path) { return util::FileIO::Exists(path); }

bool FileSystem::ReadDiskFile(const std::string& path, FileData& out) {
  util::FileIO file;
  if (!file.Open(path, util::FILE_READ | util::FILE_BINARY)) return false;
  uint32_t size = file.GetSize();
  auto* block = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1]();
  if (!block) return false;
  if (size > 0 && !file.Read(block, size)) {
    delete[] block;
    return false;
  }
  out.FreeData();
  out.name = path;
  out.size = size;
  out.data = block;
  out.ownsData = true;
  return true;
}

}  // namespace vfs
