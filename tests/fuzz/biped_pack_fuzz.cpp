// The animation pack from any bytes: written to a disk file and loaded as the game does.
#include "fuzz/fuzz_target.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "ui/biped_file.h"

namespace biped_pack_fuzz {

VANTOR_FUZZ_TARGET(biped_pack_fuzz)(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    for (uint32_t& m : Log::Instance().outputMask) m = 0;
    // A fixed name in the working folder: see archive_fuzz.cpp.
    return std::string("biped_pack_fuzz_input.pak");
  }();
  if (size > (1u << 20)) return 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  bones::BipedAnimSet set(false);
  set.LoadPak(path);
  return 0;
}

}  // namespace biped_pack_fuzz
