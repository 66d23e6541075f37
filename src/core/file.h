// Byte-level files: the interface, a disk file over a buffered stream, and a growable
// memory file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace util {

// Mode flags, combined by the caller.
constexpr uint32_t FILE_READ = 1;
constexpr uint32_t FILE_WRITE = 2;   // create, or empty an existing file
constexpr uint32_t FILE_BINARY = 4;  // no line-end translation
constexpr uint32_t FILE_TEXT = 8;    // WriteString writes the text alone
constexpr uint32_t FILE_MEMORY = 16;

// The base Open only records the name and mode and reports success; subclasses replace or extend
// it.
class AbstractFile {
 public:
  virtual ~AbstractFile() = default;
  virtual bool Open(const std::string& name, uint32_t mode) {
    name_ = name;
    mode_ = mode;
    return true;
  }
  virtual void Close() = 0;
  virtual uint32_t GetSize() = 0;
  virtual bool Write(const void* data, uint32_t count) = 0;
  virtual void WriteString(const std::string& text) = 0;
  virtual bool Read(void* dest, uint32_t count) = 0;
  virtual void Seek(uint32_t position) = 0;
  // Pushes buffered writes to the file; nothing for files without a buffer.
  virtual void Flush() {}

  const std::string& GetName() const { return name_; }
  uint32_t GetMode() const { return mode_; }

 protected:
  std::string name_;
  uint32_t mode_ = 0;
};

class FileIO : public AbstractFile {
 public:
  FileIO() = default;
  ~FileIO() override;
  bool Open(const std::string& name, uint32_t mode) override;
  void Close() override;
  uint32_t GetSize() override;
  bool Write(const void* data, uint32_t count) override;
  void WriteString(const std::string& text) override;
  bool Read(void* dest, uint32_t count) override;
  void Seek(uint32_t position) override;
  void Flush() override;

  bool IsOpen() const { return open_; }
  static bool Exists(const std::string& name);

 private:
  // Tracks whether stream_ is set; the methods test it before touching the stream.
  bool open_ = false;
  std::FILE* stream_ = nullptr;
};

class MemoryFile : public AbstractFile {
 public:
  // The capacity Open starts from; Write grows it by half again once a write reaches the end.
  static constexpr uint32_t kInitialCapacity = 65536;

  MemoryFile() = default;
  ~MemoryFile() override = default;
  bool Open(const std::string& name, uint32_t mode) override;
  void Close() override;
  // Reports the position, not the capacity: after a run of writes with no Seek, this is the number
  // of bytes written.
  uint32_t GetSize() override { return position_; }
  bool Write(const void* data, uint32_t count) override;
  void WriteString(const std::string& text) override;
  bool Read(void* dest, uint32_t count) override;
  void Seek(uint32_t position) override;
  virtual bool WriteZeros(uint32_t count);

  // Reallocates to exactly capacity bytes, keeping the common prefix and clamping the position;
  // when allocation fails it returns false and the old buffer stays.
  bool Resize(uint32_t capacity);
  bool CacheFrom(AbstractFile& source);

  bool IsOpen() const { return open_; }
  uint32_t GetPosition() const { return position_; }
  uint32_t GetCapacity() const { return capacity_; }
  // The buffer stays owned by the file and is replaced on any Resize or growing Write, so a
  // pointer kept from an earlier call goes stale.
  const uint8_t* GetBuffer() const { return buffer_.get(); }
  uint8_t* GetBuffer() { return buffer_.get(); }

 private:
  bool open_ = false;
  uint32_t position_ = 0;
  uint32_t capacity_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace util
