/*
 * FileIO wraps a C stdio stream opened with "r" or "w" plus an optional "b" taken from the mode
 * bits, and tracks whether it is open so that operations on a closed file do nothing or fail.
 * MemoryFile keeps a zero-filled heap buffer with one position that serves as the write cursor,
 * the read cursor and the size reported by GetSize. Writes grow the buffer by half again when they
 * reach its end, and reads fail rather than run past the capacity. CacheFrom replaces the buffer
 * with the whole contents of another file and leaves the position at 0.
 */
#include "core/file.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "core/log.h"

namespace util {

FileIO::~FileIO() { Close(); }

bool FileIO::Open(const std::string& name, uint32_t mode) {
  // Closing first lets a FileIO be reopened without leaving the earlier stream open.
  Close();
  mode_ = mode;
  // Any mode with FILE_WRITE opens with "w", so the read bit is ignored and an existing file is
  // emptied.
  std::string m = (mode & FILE_WRITE) ? "w" : "r";
  if (mode & FILE_BINARY) m += "b";
  stream_ = std::fopen(name.c_str(), m.c_str());
  // A folder opens for reading on Linux and then reports a size of 4 GiB: it is no file.
  struct stat info;
  if (stream_ && fstat(fileno(stream_), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  open_ = stream_ != nullptr;
  name_ = name;
  return open_;
}

void FileIO::Close() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  open_ = false;
}

uint32_t FileIO::GetSize() {
  if (!open_) return 0;
  std::fseek(stream_, 0, SEEK_END);
  long size = std::ftell(stream_);
  // The size is measured by seeking to the end and back to the start, so calling GetSize moves any
  // read position back to 0.
  std::fseek(stream_, 0, SEEK_SET);
  if (size < 0) return 0;
  // Sizes beyond 32 bits saturate at 0xFFFFFFFF, which callers can test as a too-large marker.
  if (static_cast<unsigned long>(size) > 0xFFFFFFFFul) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(size);
}

bool FileIO::Write(const void* data, uint32_t count) {
  if (!open_) return false;
  if (count > 0) std::fwrite(data, 1, count, stream_);
  return true;
}

void FileIO::WriteString(const std::string& text) {
  if (!open_) return;
  if (mode_ & FILE_TEXT) {
    std::fwrite(text.data(), 1, text.size(), stream_);
  } else {
    // Without FILE_TEXT the string is written with its terminating zero, size + 1 bytes.
    Write(text.c_str(), static_cast<uint32_t>(text.size() + 1));
  }
}

bool FileIO::Read(void* dest, uint32_t count) {
  // A zero count returns false, and so does a short read at the end of the file.
  if (!open_ || count == 0) return false;
  return std::fread(dest, 1, count, stream_) == count;
}

void FileIO::Seek(uint32_t position) {
  if (open_) std::fseek(stream_, static_cast<long>(position), SEEK_SET);
}

void FileIO::Flush() {
  if (open_) std::fflush(stream_);
}

bool FileIO::Exists(const std::string& name) {
  FileIO f;
  bool ok = f.Open(name, FILE_READ | FILE_BINARY);
  f.Close();
  return ok;
}

// The arguments are ignored: the file is named "memory" and its buffer is resized to 64 KiB.
bool MemoryFile::Open(const std::string&, uint32_t) {
  name_ = "memory";
  mode_ = FILE_MEMORY;
  if (!Resize(kInitialCapacity)) return false;
  open_ = true;
  return true;
}

void MemoryFile::Close() {
  buffer_.reset();
  capacity_ = 0;
  open_ = false;
}

bool MemoryFile::Resize(uint32_t capacity) {
  std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[capacity ? capacity : 1]());
  if (!fresh) return false;
  // Only the smaller of the two capacities is copied, so shrinking truncates and growing leaves
  // zeros after the old contents.
  if (buffer_) std::memcpy(fresh.get(), buffer_.get(), capacity_ < capacity ? capacity_ : capacity);
  buffer_ = std::move(fresh);
  capacity_ = capacity;
  // When the buffer shrinks beneath the position, the position is pulled back to the new last
  // byte.
  if (capacity_ > 0 && position_ >= capacity_) position_ = capacity_ - 1;
  if (capacity_ == 0) position_ = 0;
  return true;
}

bool MemoryFile::Write(const void* data, uint32_t count) {
  if (!buffer_) return false;
  // Growth starts when the write would reach the capacity exactly, not only when it would overrun
  // it: capacity 100, position 90 and count 10 give a new capacity of 110 * 1.5 = 165.
  if (static_cast<uint64_t>(position_) + count >= capacity_) {
    double grown = (static_cast<double>(capacity_) + count) * 1.5;
    if (grown > 4294967295.0) return false;
    if (!Resize(static_cast<uint32_t>(grown))) return false;
  }
  if (count > 0) std::memcpy(buffer_.get() + position_, data, count);
  position_ += count;
  return true;
}

void MemoryFile::WriteString(const std::string& text) {
  Write(text.data(), static_cast<uint32_t>(text.size()));
}

bool MemoryFile::WriteZeros(uint32_t count) {
  std::vector<uint8_t> zeros(count, 0);
  Write(zeros.data(), count);
  return true;
}

bool MemoryFile::Read(void* dest, uint32_t count) {
  if (!buffer_) return false;
  if (static_cast<uint64_t>(position_) + count > capacity_) return false;
  if (count > 0) std::memcpy(dest, buffer_.get() + position_, count);
  position_ += count;
  return true;
}

void MemoryFile::Seek(uint32_t position) {
  // An empty buffer has no last byte to land on.
  if (capacity_ == 0) {
    position_ = 0;
    return;
  }
  // A position past the end lands on the last byte rather than at the end: with capacity 10,
  // Seek(50) gives 9.
  position_ = position >= capacity_ ? capacity_ - 1 : position;
}

bool MemoryFile::CacheFrom(AbstractFile& source) {
  uint32_t size = source.GetSize();
  buffer_.reset();
  capacity_ = 0;
  position_ = 0;
  // The old buffer is released before the new one is allocated, so on failure the file is left
  // with no buffer and capacity 0.
  std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[size ? size : 1]());
  if (fresh && source.Read(fresh.get(), size)) {
    buffer_ = std::move(fresh);
    capacity_ = size;
    position_ = 0;
    return true;
  }
  VLOG(MSG_ERROR, "Unable to cache data!");
  return false;
}

}  // namespace util
