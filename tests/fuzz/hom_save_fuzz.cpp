// Arbitrary bytes as the framework blocks behind the save record. A load that succeeds
// must save, and what it saves must load again and save to the same bytes.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "doubles/fake_content.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"

namespace hom_save_fuzz {

namespace {

// Item view named "key" with no groups and no sound flag; it is the only record FuzzFindItem hands
// out, so a loaded entry under any other name finds no item.
class FuzzItem : public hom::ItemRecordView {
 public:
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_ = "key";
};

// The function-local static gives every input the same record at the same address, so anything the
// long-lived store keeps from it stays valid.
const hom::ItemRecordView* FuzzFindItem(const std::string& name) {
  static FuzzItem key;
  return name == "key" ? &key : nullptr;
}

// Minigame save whose whole payload is one u32; restore and store do nothing, so only its read and
// write reach the save bytes.
class FuzzMinigameSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase*) override { return true; }
  uint32_t value = 0;
};

// Registered as the factory for "ho_normal": the registry builds a record of that kind with it,
// then hands it to FuzzReadSave or FuzzWriteSave.
hom::AbstractMinigameSave* FuzzMakeSave(const std::string& t, hom::MinigameSaveReader r,
                                        hom::MinigameSaveWriter w) {
  return new FuzzMinigameSave(t, r, w);
}
// The static_cast holds only because each record of this kind comes from FuzzMakeSave.
bool FuzzReadSave(vfs::FileData& d, hom::AbstractMinigameSave* r) {
  return hom::ReadSaveU32(d, static_cast<FuzzMinigameSave*>(r)->value);
}
bool FuzzWriteSave(util::AbstractFile& f, hom::AbstractMinigameSave* r) {
  return hom::WriteSaveU32(f, static_cast<FuzzMinigameSave*>(r)->value);
}

// The input is borrowed, not owned, so the FileData takes no copy of it.
bool FuzzLoad(hom::HOMGameRMS& store, const uint8_t* data, size_t size) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  return store.LoadGameData(file);
}

std::string FuzzSave(hom::HOMGameRMS& store) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  if (!store.SaveGameData(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(hom_save_fuzz)(const uint8_t* data, size_t size) {
  // Runs once: logs silenced, the fake content's item lookup set, the "ho_normal" kind added to
  // the shared registry and the store made the global instance; the store then lives across
  // inputs, and each input loads over what the last left.
  static hom::HOMGameRMS* store = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    static auto* content = new test_doubles::FakeContent();
    content->findItem = &FuzzFindItem;
    hom::HOMMinigameSaveRegistry::Instance().Add("ho_normal", &FuzzMakeSave, &FuzzReadSave,
                                                 &FuzzWriteSave, false);
    auto* made = new hom::HOMGameRMS();
    GameRMS::SetInstance(made);
    return made;
  }();
  // Inputs over 1 MiB are skipped.
  if (size > (1u << 20)) return 0;
  // A refused input ends the run; only loads that succeed must round-trip.
  if (!FuzzLoad(*store, data, size)) return 0;
  const std::string first = FuzzSave(*store);
  if (!FuzzLoad(*store, reinterpret_cast<const uint8_t*>(first.data()), first.size())) std::abort();
  const std::string second = FuzzSave(*store);
  // Texts cut to their fields on the first save may merge records once.
  if (!FuzzLoad(*store, reinterpret_cast<const uint8_t*>(second.data()), second.size()))
    std::abort();
  // The first and second saves may differ, but the second save, loaded and saved once more, must
  // come back byte for byte.
  if (FuzzSave(*store) != second) std::abort();
  return 0;
}

}  // namespace hom_save_fuzz
