// Loads arbitrary save files. The first byte picks the form: raw bytes, or a record of the
// right size patched by the input (optionally with a correct checksum), so that the checks
// behind the checksum are reached too.
#include "fuzz/fuzz_target.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/game_rms.h"
#include "core/hash.h"
#include "core/log.h"
#include "platform/kernel/file_ops.h"
#include "platform/win32/message_box.h"

namespace save_fuzz {

namespace {

class FolderHandler : public WindowHandlerWin32 {
 public:
  explicit FolderHandler(std::string folder)
      : WindowHandlerWin32(1024, 768), folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }

 private:
  std::string folder_;
};

class FuzzApp : public GameApp {
 public:
  explicit FuzzApp(const std::string& folder)
      : GameApp(std::make_unique<FolderHandler>(folder)) {}
  std::string GetSaveFileName() override { return "fuzz.rms"; }
};

// A memory-backed folder when there is one: every load may write a whole record.
std::string MakeFolder() {
  char shm[] = "/dev/shm/vantor_save_fuzz_XXXXXX";
  const char* made = mkdtemp(shm);
  if (!made) {
    char tmp[] = "/tmp/vantor_save_fuzz_XXXXXX";
    made = mkdtemp(tmp);
    if (!made) return "/tmp/";
  }
  return std::string(made) + "/";
}

const std::string& FolderPath() {
  static const std::string folder = MakeFolder();
  return folder;
}

void RemoveFolder() {
  for (const char* name : {"fuzz.rms", "fuzz.rms_", "fuzz.tmp", "fuzz.crc"})
    platform::DeleteDiskFile(FolderPath() + name);
  rmdir(FolderPath().c_str());
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

VANTOR_FUZZ_TARGET(save_fuzz)(const uint8_t* data, size_t size) {
  const std::string& folder = FolderPath();
  static FuzzApp* app = [] {
    atexit(RemoveFolder);
    for (uint32_t& m : Log::Instance().outputMask) m = 0;
    platform::SetMessageBoxHandler([](const std::string&, const std::string&, uint32_t flags) {
      return platform::DefaultMessageBoxButton(flags);
    });
    return new FuzzApp(FolderPath());
  }();
  (void)app;

  std::vector<uint8_t> file;
  if (size > 0 && (data[0] & 1)) {
    static std::vector<uint8_t> base = [] {
      auto* record = new RMSRecord();
      std::memset(record, 0, sizeof *record);
      record->magic = 0x64666C74;
      record->version = 130;
      std::vector<uint8_t> bytes(kRMSRecordSize);
      WriteRMSRecord(*record, bytes.data());
      delete record;
      return bytes;
    }();
    file = base;
    // Patches of 3 offset bytes and one value; whatever is left becomes trailing blocks.
    size_t i = 1;
    for (; i + 4 <= size && i < 1 + 4 * 64; i += 4) {
      uint32_t at = (data[i] | data[i + 1] << 8 | data[i + 2] << 16) % kRMSRecordSize;
      file[at] = data[i + 3];
    }
    file.insert(file.end(), data + i, data + size);
    if (data[0] & 2) {
      std::memset(file.data() + kRMSChecksumOffset, 0, 4);
      uint32_t sum = HashBytes(file.data(), static_cast<uint32_t>(file.size()));
      for (int k = 0; k < 4; ++k)
        file[kRMSChecksumOffset + k] = static_cast<uint8_t>(sum >> (8 * k));
    }
  } else {
    file.assign(data, data + size);
  }

  std::string path = folder + "fuzz.rms";
  platform::DeleteDiskFile(path + "_");
  if (!platform::WriteFileDurable(path, file.data(), static_cast<uint32_t>(file.size()))) return 0;

  GameRMS store;
  store.Load();
  Check(store.IsLoaded());
  const RMSRecord& r = store.GetRecord();
  Check(r.profileCount >= 0 && r.profileCount <= kRMSMaxProfiles);
  Check(std::memchr(r.language, 0, kRMSTextSize) != nullptr);
  for (int p = 0; p < r.profileCount; ++p) {
    Check(std::memchr(r.profiles[p].name, 0, kRMSTextSize) != nullptr);
    Check(std::memchr(r.profiles[p].location, 0, kRMSTextSize) != nullptr);
  }
  store.GetLanguageText();
  if (store.GetCurrentProfile()) store.GetProfileValue(0);
  return 0;
}

}  // namespace save_fuzz
