// The virtual file system: every data file is read whole, first from the mounted data
// archives in mount order, then from the disk relative to the working folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vfs {

class Archive;

// A whole file read through the file system.
struct FileData {
  FileData() = default;
  ~FileData() { Release(); }
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  // Copies count bytes from the read position and advances; when fewer remain, moves the
  // position to the end, copies nothing and returns false.
  bool Read(void* dest, uint32_t count);
  // Frees owned data; data none, size 0, name cleared.
  void Release();
  // Frees owned data; data none, size and position 0; the name stays.
  void FreeData();

  std::string name;  // the path under which the file was found
  uint32_t size = 0;
  uint8_t* data = nullptr;  // at least size bytes; no terminating zero promised
  uint32_t position = 0;
  bool ownsData = true;
};

class FileSystem {
 public:
  static FileSystem& Instance();
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // Mounts an archive and appends it to the list; none (nothing mounted) on failure.
  Archive* MountArchive(const std::string& path);
  // Deletes every mounted archive (program exit; tests start clean with it).
  void UnmountAll();
  size_t GetArchiveCount() const { return archives_.size(); }

  // Reads a whole file: the path is lower-cased (an ERROR line when it had capitals),
  // reduced by the path rule, then looked up in the archives and else read from disk.
  // False for an empty path, a path the rule refuses, or a file found nowhere.
  bool Open(const std::string& path, FileData& out);
  // True when an archive holds the reduced path (case folded), or else when the path as
  // passed opens from disk.
  bool Exists(const std::string& path);
  // Appends the names of archive entries in the folder (and with the extension when it is
  // not empty) from every archive; returns how many were appended.
  uint32_t ListArchiveFiles(const std::string& folder, const std::string& extension,
                            std::vector<std::string>& out);
  // Reads a disk file whole, the path used as given (no archive, no path rule). False when
  // it does not open, is not a regular file or cannot be read whole.
  bool ReadDiskFile(const std::string& path, FileData& out);

  // The path rule: reduces the path to its last folder and its file name, joined by "/".
  // A path that would then be absolute or leave the data folder (an empty, "." or ".."
  // part, a drive part with ":", a zero byte) is refused: an ERROR line, false, and the
  // path is left as it was.
  static bool NormalizePath(std::string& path);

  // The user's own folder (the save folder, with a trailing "/"), where the program writes
  // what a user makes, such as the editors' undo snapshots. A path inside it is read from
  // disk as it stands: neither lower-cased nor reduced, as it never names game data. Empty
  // (the default) turns this off.
  void SetUserFolder(const std::string& folder);
  const std::string& GetUserFolder() const { return userFolder_; }
  // True when the path lies inside the user folder and has no "." or ".." part.
  bool IsUserPath(const std::string& path) const;

 private:
  FileSystem() = default;

  std::vector<std::unique_ptr<Archive>> archives_;  // in mount order
  std::string userFolder_;
};

}  // namespace vfs
