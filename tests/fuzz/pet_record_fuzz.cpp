// Arbitrary bytes as a saved pet record. A record that loads must save, and what it saves
// must load again to the same stats and clothing and save to the same bytes.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "game/pet/pet.h"
#include "game/pet/pet_tables.h"

namespace pet_record_fuzz {

namespace {

pet::PetInfo& FuzzPetInfo() {
  static pet::PetInfo info;
  return info;
}

bool LoadPetBytes(pet::Pet& into, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool ok = into.Load(file);
  if (file.position > file.size) std::abort();
  file.data = nullptr;
  return ok;
}

std::string SavePetBytes(pet::Pet& pet) {
  util::MemoryFile out;
  out.Open("", 0);
  if (!pet.Save(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(pet_record_fuzz)(const uint8_t* data, size_t size) {
  static bool ready = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    // Clothing of the working folder's tables, if any; unknown names are simply not worn.
    pet::PetClothingData::Instance();
    pet::PetPartData::Instance();
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  pet::Pet first(&FuzzPetInfo());
  if (!LoadPetBytes(first, data, size)) return 0;
  for (int i = 0; i < pet::kStatCount; ++i) {
    const float s = first.GetStat(i);
    if (!(s >= 0.0f && s <= pet::kPetStatMax)) std::abort();
  }
  const std::string saved = SavePetBytes(first);
  pet::Pet second(&FuzzPetInfo());
  if (!LoadPetBytes(second, reinterpret_cast<const uint8_t*>(saved.data()), saved.size())) {
    std::abort();
  }
  for (int i = 0; i < pet::kStatCount; ++i) {
    if (first.GetStat(i) != second.GetStat(i)) std::abort();
  }
  if (first.GetWornNames().size() != second.GetWornNames().size()) std::abort();
  if (SavePetBytes(second) != saved) std::abort();
  return 0;
}

}  // namespace pet_record_fuzz
