// Reads arbitrary save files in memory, as a load reads the file (the disk and its fallbacks
// are the unit tests' part). The first byte picks the form: raw bytes, or a record of the
// right size patched by the input (optionally with a correct checksum) with the rest of the
// input as blocks behind it, so that the checks behind the checksum are reached too.
#include "fuzz/fuzz_target.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/hash.h"
#include "core/log.h"

namespace save_fuzz {

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

VANTOR_FUZZ_TARGET(save_fuzz)(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    for (uint32_t& m : Log::Instance().outputMask) m = 0;
    return true;
  }();
  (void)quiet;
  // Small inputs only: a patched record says all a whole file can, and the 285 KB record
  // is built once, patched in place and put back after each input, so that an input costs
  // little more than the load itself.
  if (size > 4096) return 0;

  static std::vector<uint8_t> file;
  static const std::vector<uint8_t> base = [] {
    auto* record = new RMSRecord();
    std::memset(record, 0, sizeof *record);
    record->magic = 0x64666C74;
    record->version = 130;
    std::vector<uint8_t> bytes(kRMSRecordSize);
    WriteRMSRecord(*record, bytes.data());
    delete record;
    file.reserve(kRMSRecordSize + 4096);
    return bytes;
  }();
  struct Patch {
    uint32_t at;
    uint8_t was;
  };
  std::vector<Patch> patches;
  std::vector<uint8_t> raw;
  const bool recordForm = size > 0 && (data[0] & 1);
  vfs::FileData bytes;
  bytes.ownsData = false;
  if (recordForm) {
    if (file.size() != kRMSRecordSize) file = base;
    // Patches of 3 offset bytes and one value; whatever is left becomes trailing blocks.
    size_t i = 1;
    for (; i + 4 <= size && i < 1 + 4 * 64; i += 4) {
      uint32_t at = (data[i] | data[i + 1] << 8 | data[i + 2] << 16) % kRMSRecordSize;
      patches.push_back(Patch{at, file[at]});
      file[at] = data[i + 3];
    }
    file.insert(file.end(), data + i, data + size);
    if (data[0] & 2) {
      std::memset(file.data() + kRMSChecksumOffset, 0, 4);
      uint32_t sum = HashBytes(file.data(), static_cast<uint32_t>(file.size()));
      for (int k = 0; k < 4; ++k)
        file[kRMSChecksumOffset + k] = static_cast<uint8_t>(sum >> (8 * k));
    }
    bytes.data = file.data();
    bytes.size = static_cast<uint32_t>(file.size());
  } else {
    raw.assign(data, data + size);
    bytes.data = raw.data();
    bytes.size = static_cast<uint32_t>(raw.size());
  }

  static GameRMS store;
  const bool sound = store.LoadFromMemory(bytes);
  Check(store.IsLoaded());
  // Whatever was refused leaves a fresh record.
  if (!sound) Check(store.GetRecord().profileCount == 0);
  const RMSRecord& r = store.GetRecord();
  Check(r.profileCount >= 0 && r.profileCount <= kRMSMaxProfiles);
  Check(std::memchr(r.language, 0, kRMSTextSize) != nullptr);
  for (int p = 0; p < r.profileCount; ++p) {
    Check(std::memchr(r.profiles[p].name, 0, kRMSTextSize) != nullptr);
    Check(std::memchr(r.profiles[p].location, 0, kRMSTextSize) != nullptr);
  }
  store.GetLanguageText();
  if (store.GetCurrentProfile()) store.GetProfileValue(0);
  if (recordForm) {
    // Back to the plain record: patches undone last first, the checksum field cleared.
    file.resize(kRMSRecordSize);
    for (size_t k = patches.size(); k-- > 0;) file[patches[k].at] = patches[k].was;
    std::memset(file.data() + kRMSChecksumOffset, 0, 4);
  }
  return 0;
}

}  // namespace save_fuzz
