// Arbitrary bytes as the saved minigame block, with one record type whose content is a
// count-prefixed list of words. A block that reads must write back and read to the same bytes.
// The same bytes are also read as one profile's records (the Demo's side keeps them so).
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_save_io.h"

namespace minigame_save_block_fuzz {

namespace {

class FuzzListSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase*) override { return true; }
  std::vector<uint32_t> words;
};

hom::AbstractMinigameSave* FuzzMakeListSave(const std::string& type, hom::MinigameSaveReader r,
                                            hom::MinigameSaveWriter w) {
  return new FuzzListSave(type, r, w);
}

bool FuzzReadListSave(vfs::FileData& data, hom::AbstractMinigameSave* record) {
  auto* save = static_cast<FuzzListSave*>(record);
  uint32_t count = 0;
  if (!hom::ReadSaveU32(data, count) || !hom::SaveCountFits(data, count, 4)) return false;
  save->words.resize(count);
  for (uint32_t& w : save->words) {
    if (!hom::ReadSaveU32(data, w)) return false;
  }
  return true;
}

bool FuzzWriteListSave(util::AbstractFile& file, hom::AbstractMinigameSave* record) {
  auto* save = static_cast<FuzzListSave*>(record);
  if (!hom::WriteSaveU32(file, static_cast<uint32_t>(save->words.size()))) return false;
  for (uint32_t w : save->words) {
    if (!hom::WriteSaveU32(file, w)) return false;
  }
  return true;
}

std::string FuzzWriteBlock(hom::HOMMinigameSaveRegistry& reg) {
  util::MemoryFile out;
  out.Open("", 0);
  if (!reg.Write(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

bool FuzzReadBlock(hom::HOMMinigameSaveRegistry& reg, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool read = reg.Read(file);
  if (file.position > file.size) std::abort();
  return read;
}

// One profile's records: a read that fails leaves the slot empty; one that reads writes back
// to bytes that read to the same bytes again.
void FuzzProfile(const uint8_t* data, size_t size) {
  hom::HOMMinigameSaveRegistry reg;
  reg.Add("ho_normal", &FuzzMakeListSave, &FuzzReadListSave, &FuzzWriteListSave, false);
  auto read = [&reg](const uint8_t* bytes, size_t count) {
    vfs::FileData file;
    file.data = const_cast<uint8_t*>(bytes);
    file.size = static_cast<uint32_t>(count);
    file.ownsData = false;
    const bool ok = reg.ReadProfile(file, 2);
    if (file.position > file.size) std::abort();
    return ok;
  };
  auto write = [&reg] {
    util::MemoryFile out;
    out.Open("", 0);
    if (!reg.WriteProfile(out, 2)) std::abort();
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
  };
  if (!read(data, size)) {
    if (reg.RecordCount() != 0) std::abort();
    return;
  }
  const std::string first = write();
  if (!read(reinterpret_cast<const uint8_t*>(first.data()), first.size())) std::abort();
  const std::string second = write();
  if (!read(reinterpret_cast<const uint8_t*>(second.data()), second.size())) std::abort();
  if (write() != second) std::abort();
}

}  // namespace

VANTOR_FUZZ_TARGET(minigame_save_block_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > (1u << 16)) return 0;
  FuzzProfile(data, size);
  hom::HOMMinigameSaveRegistry reg;
  reg.Add("ho_normal", &FuzzMakeListSave, &FuzzReadListSave, &FuzzWriteListSave, false);
  if (!FuzzReadBlock(reg, data, size)) return 0;
  const std::string first = FuzzWriteBlock(reg);
  if (!FuzzReadBlock(reg, reinterpret_cast<const uint8_t*>(first.data()), first.size()))
    std::abort();
  // Names cut to their fields on the first write may merge records once.
  const std::string second = FuzzWriteBlock(reg);
  if (!FuzzReadBlock(reg, reinterpret_cast<const uint8_t*>(second.data()), second.size()))
    std::abort();
  if (FuzzWriteBlock(reg) != second) std::abort();
  return 0;
}

}  // namespace minigame_save_block_fuzz
