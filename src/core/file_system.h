// The virtual file system: mounted archives first, then the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vfs {

// A whole file read through the file system.
struct FileData {
  FileData() = default;
  ~FileData() { Release(); }
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  bool Read(void* dest, uint32_t count);
  void Release();
  void FreeData();

  std::string name;
  uint32_t size = 0;
  uint8_t* data = nullptr;
  uint32_t position = 0;
  bool ownsData = true;
};

class FileSystem {
 public:
  static FileSystem& Instance();

  bool Open(const std::string& path, FileData& out);
  bool Exists(const std::string& path);
  bool ReadDiskFile(const std::string& path, FileData& out);
};

}  // namespace vfs
