// A fresh folder under the system temp folder, removed with its contents at the end.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;
  // Writes bytes to path()/name (folders must exist); returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  static std::string Read(const std::string& fullPath);

 private:
  std::string path_;
};

// Captures the debugger output while alive.
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

// Drives the performance counter by hand while alive (ticks are nanoseconds).
class FakeCounter {
 public:
  FakeCounter();
  ~FakeCounter();
  void SetSeconds(double s);
  void AdvanceSeconds(double s);

 private:
  int64_t* ticks_;
};

}  // namespace testing_support
