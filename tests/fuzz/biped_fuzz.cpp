// Binary biped animations from any bytes, then a write of what was read.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "ui/biped_file.h"

namespace biped_fuzz {

VANTOR_FUZZ_TARGET(biped_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& m : Log::Instance().outputMask) m = 0;
    return true;
  }();
  (void)quiet;
  // Inputs over 1 MiB are skipped.
  if (size > (1u << 20)) return 0;
  bones::BipedAnimSet set(false);
  vfs::FileData file;
  // The fuzzer's buffer is lent, not owned; data is cleared once LoadBinary returns, so the file
  // no longer points into it.
  file.ownsData = false;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  set.LoadBinary("anim/fuzz.bpp", file);
  file.data = nullptr;
  // Each animation that loaded is written into its own memory file; the output is discarded, so
  // only the write path runs.
  for (const auto& kv : set) {
    util::MemoryFile out;
    out.Open("Memfile", util::FILE_WRITE | util::FILE_BINARY);
    bones::WriteBipedAnimation(*kv.second, out);
  }
  return 0;
}

}  // namespace biped_fuzz
