/*
 * Performs whole-file disk operations with POSIX calls, asking the fault hook through Allowed
 * before each step so that a test can make any single step fail. WriteFileDurable truncates,
 * writes through WriteAll, fsyncs and closes. CopyDiskFile reads the whole source into memory and
 * hands it to WriteFileDurable. MoveFileReplace renames the file and then syncs the target's
 * folder.
 */
#include "platform/kernel/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Built on first use; an empty function means every step is allowed.
FileOpFaultHook& Hook() {
  static FileOpFaultHook hook;
  return hook;
}

bool Allowed(FileOp op, const std::string& path) {
  const FileOpFaultHook& hook = Hook();
  return !hook || hook(op, path);
}

// A rename is only durable once its folder's entry list reaches the disk.
void SyncFolderOf(const std::string& path) {
  // "a/b" gives "a", "/b" gives "/" and "b" gives ".". If the folder cannot be opened, the sync is
  // skipped, since the rename has already happened.
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Loops because write may take fewer bytes than asked. An interrupted call is retried; an error or
// a zero-byte write ends the loop with false.
bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileOpFaultHook SetFileOpFaultHook(FileOpFaultHook hook) {
  FileOpFaultHook old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

bool MoveFileReplace(const std::string& from, const std::string& to) {
  if (!Allowed(FileOp::kMove, from)) return false;
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  return true;
}

bool DeleteDiskFile(const std::string& path) {
  if (!Allowed(FileOp::kDelete, path)) return false;
  // A missing file counts as deleted, so deleting twice succeeds.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool WriteFileDurable(const std::string& path, const void* data, uint32_t size, bool* opened) {
  if (opened) *opened = false;
  if (!Allowed(FileOp::kOpen, path)) return false;
  // Because of the truncation, any later failure leaves the file empty or partial, never holding
  // its old content.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (opened) *opened = true;
  const auto* bytes = static_cast<const uint8_t*>(data);
  bool ok;
  if (Allowed(FileOp::kWrite, path)) {
    ok = WriteAll(fd, bytes, size);
  } else {
    WriteAll(fd, bytes, size / 2);
    ok = false;
  }
  // The sync is skipped once a write has failed, but close always runs so the descriptor is
  // released whatever the hook answers.
  ok = ok && Allowed(FileOp::kSync, path) && ::fsync(fd) == 0;
  bool closeAllowed = Allowed(FileOp::kClose, path);
  bool closed = ::close(fd) == 0;
  return ok && closeAllowed && closed;
}

bool CopyDiskFile(const std::string& from, const std::string& to) {
  if (!Allowed(FileOp::kCopy, from)) return false;
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  bool readOk = !std::ferror(in);
  std::fclose(in);
  // The copy is held whole in memory; a source above 0xFFFFFFFF bytes is refused because
  // WriteFileDurable takes a 32-bit size.
  if (!readOk || bytes.size() > 0xFFFFFFFFu) return false;
  return WriteFileDurable(to, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace platform
