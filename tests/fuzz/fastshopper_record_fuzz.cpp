// Arbitrary bytes as the minigame save block of a store that knows only the fast shopper's
// kind: every count and name inside a record must fit the bytes left, and a block that reads
// must write back to bytes that read again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "game/minigames/cuc_minigame_fastshopper.h"
#include "hom/core/hom_minigame_save.h"

namespace fastshopper_record_fuzz {

namespace {

bool ReadBlock(hom::HOMMinigameSaveRegistry& registry, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool read = registry.Read(file);
  if (file.position > file.size) std::abort();
  return read;
}

std::string WriteBlock(hom::HOMMinigameSaveRegistry& registry) {
  util::MemoryFile out;
  out.Open("", 0);
  if (!registry.Write(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(fastshopper_record_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > (1u << 16)) return 0;
  hom::HOMMinigameSaveRegistry registry;
  registry.Add(CucFastShopperSaveData::kKind, &CucFastShopperSaveData::Create,
               &hom::HOSubsetSaveData::Read, &hom::HOSubsetSaveData::Write, false);
  // The record's own reader over the bytes as they stand.
  {
    CucFastShopperSaveData record(CucFastShopperSaveData::kKind, &hom::HOSubsetSaveData::Read,
                                  &hom::HOSubsetSaveData::Write);
    vfs::FileData file;
    file.data = const_cast<uint8_t*>(data);
    file.size = static_cast<uint32_t>(size);
    file.ownsData = false;
    hom::HOSubsetSaveData::Read(file, &record);
    if (file.position > file.size) std::abort();
  }
  if (!ReadBlock(registry, data, size)) return 0;
  const std::string first = WriteBlock(registry);
  hom::HOMMinigameSaveRegistry again;
  again.Add(CucFastShopperSaveData::kKind, &CucFastShopperSaveData::Create,
            &hom::HOSubsetSaveData::Read, &hom::HOSubsetSaveData::Write, false);
  if (!ReadBlock(again, reinterpret_cast<const uint8_t*>(first.data()), first.size())) {
    std::abort();
  }
  return 0;
}

}  // namespace fastshopper_record_fuzz
