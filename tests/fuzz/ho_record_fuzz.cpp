// Arbitrary bytes as the own part of a hidden-object subset record (which holds the plain
// record first). A record that reads must write back to bytes that read to the same record.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "hom/minigame/hom_minigame_ho_records.h"

namespace ho_record_fuzz {

namespace {

bool FuzzRead(hom::HOSubsetSaveData& save, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool read = hom::HOSubsetSaveData::Read(file, &save);
  if (file.position > file.size) std::abort();
  return read;
}

std::string FuzzWrite(hom::HOSubsetSaveData& save) {
  util::MemoryFile out;
  out.Open("", 0);
  if (!hom::HOSubsetSaveData::Write(out, &save)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(ho_record_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > (1u << 16)) return 0;
  hom::HOSubsetSaveData save("ho_subset", &hom::HOSubsetSaveData::Read,
                             &hom::HOSubsetSaveData::Write);
  // The plain reader over the same bytes must stay in bounds too.
  {
    hom::HOSaveData plain("ho_normal", &hom::HOSaveData::Read, &hom::HOSaveData::Write);
    vfs::FileData file;
    file.data = const_cast<uint8_t*>(data);
    file.size = static_cast<uint32_t>(size);
    file.ownsData = false;
    hom::HOSaveData::Read(file, &plain);
    if (file.position > file.size) std::abort();
  }
  if (!FuzzRead(save, data, size)) return 0;
  // Names may be cut once on the first write; after that the bytes are stable.
  const std::string first = FuzzWrite(save);
  if (!FuzzRead(save, reinterpret_cast<const uint8_t*>(first.data()), first.size())) std::abort();
  const std::string second = FuzzWrite(save);
  if (!FuzzRead(save, reinterpret_cast<const uint8_t*>(second.data()), second.size()))
    std::abort();
  if (FuzzWrite(save) != second) std::abort();
  return 0;
}

}  // namespace ho_record_fuzz
