/*
 * Scoped test helpers. TempDir makes a unique folder with mkdtemp and removes it recursively when
 * destroyed. DebugCapture and FakeCounter each install a platform hook in their constructor, and
 * their destructor sets that hook to nullptr rather than putting a previous one back.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/kernel.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vantor_test_XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer in place; if it fails, path_ keeps the unreplaced
  // template.
  char* p = ::mkdtemp(tmpl.data());
  path_ = p ? p : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string full = File(name);
  // Any missing parent folders of `name` are created before the file is opened.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::string TempDir::Read(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

DebugCapture::DebugCapture() {
  // The sink captures `this`, so each piece of debug text is appended to text_ for as long as the
  // object lives.
  platform::SetDebugOutputSink([this](const char* t) { text_ += t; });
}

DebugCapture::~DebugCapture() { platform::SetDebugOutputSink(nullptr); }

FakeCounter::FakeCounter() : ticks_(new int64_t(0)) {
  int64_t* t = ticks_;
  // The hook reads *t on every call, so SetSeconds and AdvanceSeconds take effect at once.
  platform::SetCounterSource([t]() { return *t; });
}

FakeCounter::~FakeCounter() {
  // The hook is cleared before the tick storage is freed, so the counter source never reads freed
  // memory.
  platform::SetCounterSource(nullptr);
  delete ticks_;
}

// Seconds become nanosecond ticks, truncated: 1.5 gives 1500000000.
void FakeCounter::SetSeconds(double s) { *ticks_ = static_cast<int64_t>(s * 1e9); }

// 0.5 is added before truncating, so 0.1 s, which is 99999999.99... after the multiply, still adds
// exactly 100000000 ticks.
void FakeCounter::AdvanceSeconds(double s) { *ticks_ += static_cast<int64_t>(s * 1e9 + 0.5); }

}  // namespace testing_support
