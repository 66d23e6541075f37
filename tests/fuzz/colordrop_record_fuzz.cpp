// Arbitrary bytes as the body of a colour-drop save record. The reader must stay inside the
// data, and a record that reads must write back to bytes that read to the same pairs.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "hom/puzzles/hom_minigame_colordropper.h"

namespace colordrop_record_fuzz {

namespace {

// Aborts if the reader's position passed the end of the data or any name is longer than 249
// characters, even when the read failed; otherwise it returns the reader's own result.
bool FuzzRead(hom::ColorDropSaveData& save, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool read = hom::ColorDropSaveData::Read(file, &save);
  if (file.position > file.size) std::abort();
  for (const auto& pair : save.pairs) {
    if (pair.first.size() > 249 || pair.second.size() > 249) std::abort();
  }
  return read;
}

// Writing to memory must succeed; the bytes up to the write position become a string for the size
// check and the re-read.
std::string FuzzWrite(hom::ColorDropSaveData& save) {
  util::MemoryFile out;
  out.Open("", 0);
  if (!hom::ColorDropSaveData::Write(out, &save)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(colordrop_record_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  // Inputs over 64 KiB are skipped.
  if (size > (1u << 16)) return 0;
  hom::ColorDropSaveData save("colordrop", &hom::ColorDropSaveData::Read,
                              &hom::ColorDropSaveData::Write);
  if (!FuzzRead(save, data, size)) return 0;
  const std::string bytes = FuzzWrite(save);
  // The written size is fixed per pair whatever the names hold: three pairs give 4 + 3 * 500 =
  // 1504 bytes.
  if (bytes.size() != 4 + save.pairs.size() * 500) std::abort();
  hom::ColorDropSaveData back("colordrop", &hom::ColorDropSaveData::Read,
                              &hom::ColorDropSaveData::Write);
  // The record's own output must read back and yield the same pairs in the same order.
  if (!FuzzRead(back, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) std::abort();
  if (back.pairs != save.pairs) std::abort();
  return 0;
}

}  // namespace colordrop_record_fuzz
