// Arbitrary bytes as the saved tutorial step block. A block that reads must write back to
// 258 bytes that read to the step name, cut to 249 bytes when it filled the field.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "hom/core/hom_tutorial_save.h"

namespace tutorial_block_fuzz {

VANTOR_FUZZ_TARGET(tutorial_block_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > (1u << 16)) return 0;
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  std::string step = "unchanged";
  const bool read = hom::ReadTutorialData(step, file);
  if (file.position > file.size) std::abort();
  if (step.size() > 250) std::abort();
  if (!read) return 0;
  util::MemoryFile out;
  out.Open("", 0);
  if (!hom::WriteTutorialData(step, out)) std::abort();
  if (out.GetPosition() != hom::kTutorialSaveBlockBytes) std::abort();
  vfs::FileData again;
  again.data = const_cast<uint8_t*>(out.GetBuffer());
  again.size = out.GetPosition();
  again.ownsData = false;
  std::string second;
  if (!hom::ReadTutorialData(second, again)) std::abort();
  // A name of 250 bytes is cut (at a character) on the write: what comes back is its start.
  if (second.size() > 249 || second != step.substr(0, second.size())) std::abort();
  return 0;
}

}  // namespace tutorial_block_fuzz
