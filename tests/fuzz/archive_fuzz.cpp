// libFuzzer target: the data archive reader. The input is written to a file,
// mounted, and every entry is opened and listed; a damaged archive must be refused or
// read without any out-of-bounds access.
#include "fuzz/fuzz_target.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/archive.h"
#include "core/file_system.h"
#include "platform/kernel/kernel.h"

namespace archive_fuzz {

namespace {

// In the working folder under a fixed name: a name with the process id in it would differ
// from run to run, and the reader's string comparisons of it reach libFuzzer's dictionary.
std::string& ArchivePath() {
  static std::string path = "archive_fuzz_input.arc";
  return path;
}

}  // namespace

VANTOR_FUZZ_INIT(archive_fuzz)(int*, char***) {
  platform::SetDebugOutputSink([](const char*) {});
  return 0;
}

VANTOR_FUZZ_TARGET(archive_fuzz)(const uint8_t* data, size_t size) {
  const std::string& path = ArchivePath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  vfs::Archive archive;
  if (archive.Mount(path)) {
    std::vector<uint32_t> keys;
    for (const auto& kv : archive) keys.push_back(kv.first);
    vfs::FileData out;
    for (uint32_t k : keys) {
      if (archive.Open(k, out) && out.size > 0) {
        volatile uint8_t last = out.data[out.size - 1];
        (void)last;
      }
      archive.Open(k, out);  // a second read goes through the cache of small entries
    }
    std::vector<std::string> names;
    archive.ListFiles("ui", "", names);
    archive.ListFiles("localization", "bin", names);
  }
  ::unlink(path.c_str());
  return 0;
}

}  // namespace archive_fuzz
