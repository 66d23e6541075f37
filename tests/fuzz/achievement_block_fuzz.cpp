// Arbitrary bytes as a saved achievement block (five keyword blocks between two tags). A
// loaded block must save, and what it saves must load and save again to the same size
// (names cut to the field on the first save may merge once).
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gameflow/achievements.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"

namespace achievement_block_fuzz {

namespace {

bool LoadBytes(Achievements& into, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  return into.Load(file);
}

}  // namespace

VANTOR_FUZZ_TARGET(achievement_block_fuzz)(const uint8_t* data, size_t size) {
  static GameRMS* rms = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    auto* made = new GameRMS();
    GameRMS::SetInstance(made);
    return made;
  }();
  if (size > (1u << 20) || size == 0) return 0;
  // The first byte picks the current profile, so local lookups cover every slot.
  rms->GetRecord().currentProfile = data[0] % 8;
  Achievements first;
  if (!LoadBytes(first, data + 1, size - 1)) return 0;
  util::MemoryFile out;
  out.Open("", 0);
  if (!first.Save(out)) std::abort();
  Achievements second;
  if (!LoadBytes(second, out.GetBuffer(), out.GetPosition())) std::abort();
  util::MemoryFile again;
  again.Open("", 0);
  if (!second.Save(again)) std::abort();
  Achievements third;
  if (!LoadBytes(third, again.GetBuffer(), again.GetPosition())) std::abort();
  util::MemoryFile last;
  last.Open("", 0);
  if (!third.Save(last) || last.GetPosition() != again.GetPosition()) std::abort();
  return 0;
}

}  // namespace achievement_block_fuzz
