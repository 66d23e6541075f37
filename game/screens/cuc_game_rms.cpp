/*
 * Extends the profile store with three collections per slot: owned shop items, one pet, and fast
 * shopper key/value records. It also keeps the Demo's progress and keeps all of these aligned with
 * the profile slots on reset, delete and clear. The accessors work on the current profile slot and
 * do nothing when there is none. Saving appends tagged blocks after the base data in a fixed
 * order: owned items, pets, records, then the Demo block. ListBlocks describes the same blocks for
 * loading, each with a loader and a reset that empties the data and notes the change per live
 * profile. When a slot-by-slot read of owned items or records fails, MendSlots looks for a single
 * damaged count and recovers the other slots.
 */
#include "game/screens/cuc_game_rms.h"

#include <algorithm>
#include <iterator>

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "core/save_io.h"
#include "core/string_util.h"
#include "platform/kernel/byte_reader.h"
#include "game/pet/pet.h"
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/cuc_main_menu_state.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables_shop.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// Bytes of one stored fast shopper record: key, value and number.
constexpr uint32_t kCucRecordBytes = 2 * util::kSaveTextBytes + 4;

// Checks an index against the fixed slot arrays before they are touched.
bool CucRmsSlotValid(int index) {
  return index >= 0 && index < CucGameRMS::kSlots;
}

// Looked up by the stored name, so entries that the shop table no longer knows give null.
const CucShopItemInfo* CucRmsItemRecord(const CucOwnedShopItem& entry) {
  return CucShopItemData::Instance().Find(entry.Name);
}

}  // namespace

// The moves are defaulted out of line; OnProfileDeleted relies on them to shift slots.
CucPetSlot::CucPetSlot() = default;
CucPetSlot::~CucPetSlot() = default;
CucPetSlot::CucPetSlot(CucPetSlot&&) noexcept = default;
CucPetSlot& CucPetSlot::operator=(CucPetSlot&&) noexcept = default;

// Null when the registered store is of another type.
CucGameRMS* CucGameRMS::Instance() {
  return dynamic_cast<CucGameRMS*>(GameRMS::Instance());
}

CucGameRMS::CucGameRMS() {
  // The pet manager registers the pet classes: it must exist before a saved pet is loaded.
  CucPetManager::Instance();
}

CucGameRMS::~CucGameRMS() {
  for (int slot = kSlots - 1; slot >= 0; --slot) {
    records_[static_cast<size_t>(slot)].clear();
    pets_[static_cast<size_t>(slot)].Pet.reset();
    owned_[static_cast<size_t>(slot)].clear();
  }
}

// --- Failures -----------------------------------------------------------------------------------

void CucGameRMS::OnError(int code) {
  // Only the four name errors show a prompt, whose OK button puts focus back on the name field.
  // Version and write failures are only logged, and other codes are ignored.
  const char16_t* message = nullptr;
  switch (code) {
    case kErrorNameEmpty:
      message = u"ERROR_NAME_EMPTY";
      break;
    case kErrorNameLong:
      message = u"ERROR_NAME_TOO_LONG";
      break;
    case kErrorNameBlank:
      message = u"ERROR_NAME_ALLSPACE";
      break;
    case kErrorNameUsed:
      message = u"ERROR_NAME_DUPLICATE";
      break;
    case kErrorVersion:
      // The store keeps the file aside and loads the backup, or starts afresh; its box tells
      // the player which.
      VLOG(MSG_ERROR, "The save file did not load completely (error " << code << ")");
      return;
    case kErrorOpenTemp:
    case kErrorWrite:
      // The store's own box tells the player, once per run.
      VLOG(MSG_ERROR, "The save file could not be written (error " << code << ")");
      return;
    default:
      return;
  }
  gameflow::UIPopupManager::Instance().ShowPrompt(
      u"NAME_ERROR", message, u"OK_TXT", ui::EventDelegate::Make<&CucGameRMS::FocusNameEntry>(this),
      false, true);
}

void CucGameRMS::FocusNameEntry(int32_t, ui::UIWidget*) {
  // The panel is looked up on each call; without the panel or its NAME widget nothing happens.
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel("createprofile");
  if (ui::UIWidget* name = panel ? panel->FindByName("NAME") : nullptr) {
    ui::UIManager::Instance().SetFocus(name);
  }
}

// --- Profiles -----------------------------------------------------------------------------------

int CucGameRMS::CurrentSlot() const {
  // -1 whenever the current index falls outside the live profile count or the slot arrays.
  return HasCurrentProfile() ? GetRecord().currentProfile : -1;
}

bool CucGameRMS::HasCurrentProfile() const {
  const RMSRecord& r = GetRecord();
  // The index must be below both profileCount and kSlots, so it can index the slot arrays.
  return r.currentProfile >= 0 && r.currentProfile < r.profileCount && r.currentProfile < kSlots;
}

void CucGameRMS::DropPet(int slot) {
  // slot must lie within the slot arrays; every caller passes a slot it has already bounded.
  CucPetSlot& p = pets_[static_cast<size_t>(slot)];
  // The pet manager (when one exists) lets go of the pet deleted next.
  if (CucPetManager* manager = CucPetManager::Existing()) manager->ReleasePet(p.Pet.get());
  p.Pet.reset();
  p.PetName.clear();
}

void CucGameRMS::ClearSlot(int slot) {
  owned_[static_cast<size_t>(slot)].clear();
  DropPet(slot);
  records_[static_cast<size_t>(slot)].clear();
}

bool CucGameRMS::OnProfileAdded(int index) {
  // Refreshes only when the base class accepted the new profile.
  if (!HOMGameRMS::OnProfileAdded(index)) return false;
  RefreshAfterProfileChange();
  return true;
}

void CucGameRMS::OnProfileSelected(int index) {
  HOMGameRMS::OnProfileSelected(index);
  RefreshAfterProfileChange();
}

// Refreshes the main menu only when it is the current state. The console is enabled only in
// developer mode and disabled when there are no options. The tutorial display is reset and a shop
// reload is flagged for TakeShopReload.
void CucGameRMS::RefreshAfterProfileChange() {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (util::EqualsNoCase(flow.GetCurrentStateName(), "MainMenu")) {
    if (auto* menu = dynamic_cast<CucMainMenuState*>(flow.Find("MainMenu"))) menu->RefreshProfile();
  }
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  console::Console::Instance().SetDisabled(!(options && options->IsDeveloperMode()));
  ResetTutorialDisplay();
  shopReloadDue_ = true;
}

bool CucGameRMS::TakeShopReload() {
  // Read once: the flag is cleared as it is read, so only the first caller after a profile change
  // reloads.
  const bool due = shopReloadDue_;
  shopReloadDue_ = false;
  return due;
}

bool CucGameRMS::Save() {
  // The file holds the story's side of the profile, also while the Demo's rooms are played.
  CucDemoBranch& demo = CucDemoBranch::Instance();
  if (!demo.IsActive()) return HOMGameRMS::Save();
  // The Demo is entered again whatever the save returned.
  demo.Leave();
  const bool saved = HOMGameRMS::Save();
  demo.Enter();
  return saved;
}

void CucGameRMS::ResetProfile(int index) {
  // The Demo data for the slot is forgotten even when the index lies outside the slot arrays.
  CucDemoBranch::Instance().ForgetSlot(index);
  if (CucRmsSlotValid(index)) ClearSlot(index);
  HOMGameRMS::ResetProfile(index);
}

void CucGameRMS::OnProfileDeleted(int index) {
  CucDemoBranch::Instance().DeleteSlot(index);
  if (CucRmsSlotValid(index)) {
    ClearSlot(index);
    // The later slots move down one place with what they own.
    for (int j = index; j + 1 < kSlots; ++j) {
      owned_[static_cast<size_t>(j)] = std::move(owned_[static_cast<size_t>(j + 1)]);
      pets_[static_cast<size_t>(j)] = std::move(pets_[static_cast<size_t>(j + 1)]);
      records_[static_cast<size_t>(j)] = std::move(records_[static_cast<size_t>(j + 1)]);
    }
    owned_[kSlots - 1].clear();
    pets_[kSlots - 1].Pet.reset();
    pets_[kSlots - 1].PetName.clear();
    records_[kSlots - 1].clear();
  }
  HOMGameRMS::OnProfileDeleted(index);
}

void CucGameRMS::ClearProfiles() {
  CucDemoBranch::Instance().Forget();
  // The pet manager's shown pet is released and unset before every slot's pet is destroyed.
  if (CucPetManager* manager = CucPetManager::Existing()) {
    // Every profile's pet is deleted next: the views let go of the shown one first.
    if (manager->GetPet()) manager->ReleasePet(manager->GetPet());
    manager->SetPet(nullptr);
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    owned_[static_cast<size_t>(slot)].clear();
    pets_[static_cast<size_t>(slot)].Pet.reset();
    pets_[static_cast<size_t>(slot)].PetName.clear();
    records_[static_cast<size_t>(slot)].clear();
  }
  HOMGameRMS::ClearProfiles();
}

// --- The current profile ------------------------------------------------------------------------

pet::Pet* CucGameRMS::GetPet() const {
  const int slot = CurrentSlot();
  return slot < 0 ? nullptr : pets_[static_cast<size_t>(slot)].Pet.get();
}

void CucGameRMS::SetPet(std::unique_ptr<pet::Pet> pet) {
  const int slot = CurrentSlot();
  // Null pets, and calls made without a current profile, are ignored.
  if (slot < 0 || !pet) return;
  CucPetSlot& p = pets_[static_cast<size_t>(slot)];
  // A pet the slot already owns would be deleted twice, so the extra owner lets go of it.
  // Otherwise the old pet is destroyed and the name is taken from the new pet's info, or left
  // empty without info.
  if (p.Pet.get() == pet.get()) {
    (void)pet.release();  // the slot owns it already
    return;
  }
  p.Pet = std::move(pet);
  p.PetName = p.Pet->GetInfo() ? p.Pet->GetInfo()->Name : std::string();
}

CucOwnedShopItem* CucGameRMS::FindOwnedShopItem(const std::string& name) const {
  const int slot = CurrentSlot();
  if (slot < 0 || name.empty()) return nullptr;
  // Entries are compared by HashName with the same flag used when they are stored.
  const uint32_t hash = HashName(name, true);
  for (const auto& entry : owned_[static_cast<size_t>(slot)]) {
    if (entry->NameHash == hash) return entry.get();
  }
  return nullptr;
}

void CucGameRMS::AddOwnedShopItem(const CucShopItemInfo* record, bool reveal) {
  const int slot = CurrentSlot();
  // Does nothing when the item is already owned. The new entry starts with ShowPending set and
  // RevealPending as given.
  if (slot < 0 || !record || FindOwnedShopItem(record->Name)) return;
  OwnedList& owned = owned_[static_cast<size_t>(slot)];
  if (!record->IsUnique) {
    // One non-unique item per group: the new one replaces the others. Entries whose name the
    // table no longer knows stay.
    for (size_t i = owned.size(); i-- > 0;) {
      // The index runs downwards, so erasing entry i keeps the entries still to be visited in
      // place. Every owned item of the same group is removed, unique ones included.
      const CucShopItemInfo* other = CucRmsItemRecord(*owned[i]);
      if (other && util::EqualsNoCase(other->Group, record->Group)) {
        owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  auto entry = std::make_unique<CucOwnedShopItem>();
  entry->Name = record->Name;
  entry->NameHash = HashName(record->Name, true);
  entry->RevealPending = reveal;
  entry->ShowPending = true;
  owned.push_back(std::move(entry));
}

bool CucGameRMS::OwnsItemOfGroup(const std::string& group) const {
  const int slot = CurrentSlot();
  // Only entries whose names the table still knows are checked.
  if (slot < 0 || group.empty()) return false;
  for (const auto& entry : owned_[static_cast<size_t>(slot)]) {
    const CucShopItemInfo* record = CucRmsItemRecord(*entry);
    if (record && util::EqualsNoCase(record->Group, group)) return true;
  }
  return false;
}

void CucGameRMS::SetOwnedShopItemFlags(const CucShopItemInfo* record, bool reveal, bool show) {
  if (!record) return;
  // Items that are not owned are ignored without notice.
  if (CucOwnedShopItem* entry = FindOwnedShopItem(record->Name)) {
    entry->RevealPending = reveal;
    entry->ShowPending = show;
  }
}

bool CucGameRMS::GetOwnedShopItemFlags(const CucShopItemInfo* record, bool* reveal,
                                       bool* show) const {
  const CucOwnedShopItem* entry = record ? FindOwnedShopItem(record->Name) : nullptr;
  // Returns false with the outputs untouched when the item is not owned; null outputs are skipped.
  if (!entry) return false;
  if (reveal) *reveal = entry->RevealPending;
  if (show) *show = entry->ShowPending;
  return true;
}

bool CucGameRMS::GetFastShopperRecord(const std::string& key, std::string* value,
                                      int32_t* number) const {
  const int slot = CurrentSlot();
  if (slot < 0) return false;
  // The outputs are written only when a key hash matches.
  const uint32_t hash = HashName(key, true);
  for (const auto& record : records_[static_cast<size_t>(slot)]) {
    if (record->KeyHash != hash) continue;
    if (value) *value = record->Value;
    if (number) *number = record->Number;
    return true;
  }
  return false;
}

void CucGameRMS::SetFastShopperRecord(const std::string& key, const std::string& value,
                                      int32_t number) {
  const int slot = CurrentSlot();
  // An empty key could not be read back.
  if (slot < 0 || key.empty()) return;
  const uint32_t hash = HashName(key, true);
  RecordList& records = records_[static_cast<size_t>(slot)];
  // An existing key keeps its entry and its place in the list; only its value and number are
  // replaced.
  for (const auto& record : records) {
    if (record->KeyHash != hash) continue;
    record->Value = value;
    record->Number = number;
    return;
  }
  auto record = std::make_unique<CucFastShopperRecord>();
  record->KeyHash = hash;
  record->Key = key;
  record->Value = value;
  record->Number = number;
  records.push_back(std::move(record));
}

void CucGameRMS::ClearFastShopperRecords() {
  const int slot = CurrentSlot();
  // Clears only the current profile's records.
  if (slot >= 0) records_[static_cast<size_t>(slot)].clear();
}

void CucGameRMS::ClearKeyword(const std::string& name) {
  // Does nothing without a current profile.
  if (!HasCurrentProfile()) return;
  GetKeywords().Remove(name, true, true, false);
}

// --- Blocks -------------------------------------------------------------------------------------

bool CucGameRMS::SaveGameData(util::AbstractFile& file) {
  if (!HOMGameRMS::SaveGameData(file)) return false;

  // Every slot is written, unused ones included, as a 32-bit count followed by its entries, so
  // each block always holds kSlots counts.
  if (!util::WriteSaveU32(file, kOwnedItemsMarker)) return false;
  for (const OwnedList& owned : owned_) {
    if (!util::WriteSaveI32(file, static_cast<int32_t>(owned.size()))) return false;
    for (const auto& entry : owned) {
      if (!util::WriteSaveText(file, entry->Name)) return false;
    }
  }

  if (!util::WriteSaveU32(file, kPetsMarker)) return false;
  for (CucPetSlot& slot : pets_) {
    // The pet's name, empty when there is no pet, is written first, and the pet's own data follows
    // only when there is a pet. LoadPets uses the empty name to know that no data follows.
    if (!slot.Pet) slot.PetName.clear();
    if (!util::WriteSaveText(file, slot.PetName)) return false;
    if (slot.Pet && !slot.Pet->Save(file)) return false;
  }

  if (!util::WriteSaveU32(file, kRecordsMarker)) return false;
  for (const RecordList& records : records_) {
    if (!util::WriteSaveI32(file, static_cast<int32_t>(records.size()))) return false;
    for (const auto& record : records) {
      // Each record is written as key, value and number, the layout that kCucRecordBytes measures.
      if (!util::WriteSaveText(file, record->Key) || !util::WriteSaveText(file, record->Value) ||
          !util::WriteSaveI32(file, record->Number)) {
        return false;
      }
    }
  }
  // The Demo block is written last, in the same order in which ListBlocks registers it.
  return CucDemoBranch::Instance().Write(file);
}

void CucGameRMS::ListBlocks(std::vector<SaveBlock>& blocks) {
  HOMGameRMS::ListBlocks(blocks);
  // Maps a full read to kRead and any failure to kLost, for blocks that cannot be mended.
  auto whole = [](bool read) { return read ? BlockRead::kRead : BlockRead::kLost; };

  SaveBlock owned;
  owned.tag = kOwnedItemsMarker;
  owned.failure = "Error loading the owned shop items!";
  owned.load = [this](vfs::FileData& data) {
    const uint32_t start = data.position;
    // When the regular read fails, the reader goes back to the block start and MendSlots tries
    // again. Its end is bounded by the pets marker, and each owned-item entry holds one text.
    if (LoadSlotBlock(data, kOwnedItemsMarker, &CucGameRMS::LoadOwnedSlot, "Owned shop items")) {
      return BlockRead::kRead;
    }
    data.position = start;
    return MendSlots(data, kOwnedItemsMarker, kPetsMarker, util::kSaveTextBytes, 1,
                     &CucGameRMS::LoadOwnedSlot, "the shop items of ");
  };
  owned.reset = [this] {
    for (OwnedList& list : owned_) list.clear();
    // Every slot is emptied, but only live profiles are noted.
    for (int i = 0; i < LiveProfiles(); ++i) NoteReset("the shop items of " + ProfileName(i));
  };
  blocks.push_back(std::move(owned));

  SaveBlock pets;
  pets.tag = kPetsMarker;
  pets.failure = "Error loading the pets!";
  // Pets are never mended; a failed read loses the whole block.
  pets.load = [this, whole](vfs::FileData& data) { return whole(LoadPets(data)); };
  pets.reset = [this] {
    for (int slot = 0; slot < kSlots; ++slot) DropPet(slot);
    for (int i = 0; i < LiveProfiles(); ++i) NoteReset("the pet of " + ProfileName(i));
  };
  blocks.push_back(std::move(pets));

  SaveBlock records;
  records.tag = kRecordsMarker;
  records.failure = "Error loading the fast shopper records!";
  records.load = [this](vfs::FileData& data) {
    const uint32_t start = data.position;
    if (LoadSlotBlock(data, kRecordsMarker, &CucGameRMS::LoadRecordSlot, "Fast shopper")) {
      return BlockRead::kRead;
    }
    data.position = start;
    // The Demo's block follows, except in a file written before it was.
    const BlockRead mended = MendSlots(data, kRecordsMarker, CucDemoBranch::kMarker,
                                       kCucRecordBytes, 2, &CucGameRMS::LoadRecordSlot,
                                       "the shop records of ");
    if (mended != BlockRead::kLost) return mended;
    data.position = start;
    // Tried from the same start with end marker 0, which makes the file's end the block's end.
    return MendSlots(data, kRecordsMarker, 0, kCucRecordBytes, 2, &CucGameRMS::LoadRecordSlot,
                     "the shop records of ");
  };
  records.reset = [this] {
    for (RecordList& list : records_) list.clear();
    for (int i = 0; i < LiveProfiles(); ++i) NoteReset("the shop records of " + ProfileName(i));
  };
  blocks.push_back(std::move(records));

  // The Demo's side of each profile, behind the game's three blocks; a file written before
  // there was one starts every Demo afresh without a note.
  SaveBlock demo;
  demo.tag = CucDemoBranch::kMarker;
  demo.failure = "Error loading the Demo's progress!";
  demo.load = [whole](vfs::FileData& data) {
    // No bytes left means the file has no Demo block; the Demo data is forgotten and the block
    // counts as read.
    if (data.position >= data.size) {
      CucDemoBranch::Instance().Forget();
      return BlockRead::kRead;
    }
    return whole(CucDemoBranch::Instance().Read(data));
  };
  demo.reset = [this] {
    CucDemoBranch::Instance().Forget();
    for (int i = 0; i < LiveProfiles(); ++i) NoteReset("the Demo's progress of " + ProfileName(i));
  };
  blocks.push_back(std::move(demo));
}

// Reads the marker and then every slot with the given member loader, stopping at the first
// failure. Callers go back to the block start on false.
bool CucGameRMS::LoadSlotBlock(vfs::FileData& data, uint32_t tag, SlotLoader loadSlot,
                               const char* what) {
  uint32_t marker = 0;
  if (!util::ReadSaveU32(data, marker) || marker != tag) {
    VLOG(MSG_ERROR, what << " block missing in the save file");
    return false;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!(this->*loadSlot)(data, slot)) return false;
  }
  return true;
}

bool CucGameRMS::LoadOwnedSlot(vfs::FileData& data, int slot) {
  OwnedList& owned = owned_[static_cast<size_t>(slot)];
  // The slot is emptied first. The count is checked against the bytes left, at one text per entry,
  // before any entry is read.
  owned.clear();
  int32_t count = 0;
  if (!util::ReadSaveI32(data, count) || !util::SaveCountFits(data, count, util::kSaveTextBytes)) {
    VLOG(MSG_ERROR, "Owned shop items of profile slot " << slot << " are cut off");
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    if (!util::ReadSaveText(data, name)) return false;
    // Names the table no longer has are dropped; the table's own spelling comes back.
    const CucShopItemInfo* record = CucShopItemData::Instance().Find(name);
    if (!record) continue;
    auto entry = std::make_unique<CucOwnedShopItem>();
    entry->Name = record->Name;
    entry->NameHash = HashName(record->Name, true);
    owned.push_back(std::move(entry));
  }
  return true;
}

// Recovers a slotted block in which one slot's count is damaged. It tries each slot d up to the
// first one that overruns, with each entry count c that fits. The first layout that is accepted
// wins: the later counts must land exactly on the end and every entry's texts must look written.
// The chosen slot is left empty and noted for its profile, and the others load normally. Returns
// kLost when the marker is absent or no layout fits.
CucGameRMS::BlockRead CucGameRMS::MendSlots(vfs::FileData& data, uint32_t marker,
                                            uint32_t endMarker, uint32_t entryBytes,
                                            int texts,
                                            bool (CucGameRMS::*loadSlot)(vfs::FileData&, int),
                                            const char* what) {
  const uint32_t start = data.position;
  uint32_t word = 0;
  if (!platform::ReadU32At(data.data, data.size, start, &word) || word != marker) {
    return BlockRead::kLost;
  }
  // Where the block must end: the next block's marker, or the file's end for the last one.
  uint64_t end = data.size;
  if (endMarker != 0) {
    uint8_t w[4];
    platform::byte_detail::StoreLE(w, 4, endMarker);
    // The next marker is searched for as its four little-endian bytes, starting just past this
    // block's marker. Not finding it makes the block unrecoverable.
    const uint8_t* hit = std::search(data.data + start + 4, data.data + data.size, w, w + 4);
    if (hit == data.data + data.size) return BlockRead::kLost;
    end = static_cast<uint64_t>(hit - data.data);
  }
  // Reads a 32-bit count at an absolute offset and fails when fewer than 4 bytes remain.
  auto count = [&data](uint64_t at, uint64_t* out) {
    uint32_t v = 0;
    if (at + 4 > data.size || !platform::ReadU32At(data.data, data.size, at, &v)) return false;
    *out = v;
    return true;
  };
  // Follows the counts from slot k onward, starting at offset at, and returns where the last slot
  // ends, or 0 when a count cannot be read. Example: with entryBytes 10, counts 2 and 0 from
  // offset 100 end at 100 + 4 + 20 + 4 = 128.
  auto walk = [&count, entryBytes](int k, uint64_t at) -> uint64_t {
    for (; k < kSlots; ++k) {
      uint64_t n = 0;
      if (!count(at, &n)) return 0;
      at += 4 + n * entryBytes;
    }
    return at;
  };
  // starts holds each slot's count offset as read. broken is the first slot whose count is
  // unreadable or runs past the end, or kSlots when there is none.
  uint64_t starts[kSlots] = {};
  uint64_t at = start + 4;
  int broken = kSlots;
  for (int k = 0; k < kSlots; ++k) {
    starts[k] = at;
    uint64_t n = 0;
    if (!count(at, &n) || (at += 4 + n * entryBytes) > end) {
      broken = k;
      break;
    }
  }
  // Every entry of a layout must hold texts as they are written, or zeros in a text field
  // could pass for counts.
  auto written = [&data, entryBytes, texts](uint64_t at, uint64_t n) {
    for (uint64_t e = 0; e < n; ++e) {
      for (int t = 0; t < texts; ++t) {
        const uint64_t field = at + e * entryBytes + static_cast<uint64_t>(t) * util::kSaveTextBytes;
        if (!util::SaveTextLooksWritten(data, field, t > 0)) return false;
      }
    }
    return true;
  };
  int damaged = -1;
  for (int d = 0; d <= broken && d < kSlots && damaged < 0; ++d) {
    // The space after slot d's count up to the end, which is the most that c entries can take.
    const uint64_t room = end > starts[d] + 4 ? end - starts[d] - 4 : 0;
    // Example: with entryBytes 10 and 35 bytes of room, c tries 0 through 3.
    for (uint64_t c = 0; c * entryBytes <= room; ++c) {
      if (walk(d + 1, starts[d] + 4 + c * entryBytes) != end) continue;
      uint64_t laid[kSlots];
      std::copy(std::begin(starts), std::end(starts), std::begin(laid));
      bool sound = written(starts[d] + 4, c);
      uint64_t next = starts[d] + 4 + c * entryBytes;
      for (int k = d + 1; k < kSlots && sound; ++k) {
        laid[k] = next;
        uint64_t n = 0;
        count(next, &n);
        sound = written(next + 4, n);
        next += 4 + n * entryBytes;
      }
      // Earlier slots keep the offsets they were read at, and their entries are checked as well.
      for (int k = 0; k < d && sound; ++k) {
        uint64_t n = 0;
        count(laid[k], &n);
        sound = written(laid[k] + 4, n);
      }
      if (!sound) continue;
      damaged = d;
      std::copy(std::begin(laid), std::end(laid), std::begin(starts));
      break;
    }
  }
  if (damaged < 0) return BlockRead::kLost;
  for (int k = 0; k < kSlots; ++k) {
    data.position = static_cast<uint32_t>(starts[k]);
    if (k == damaged) {
      // Left empty: what the damaged count held is not known.
      if (marker == kOwnedItemsMarker) {
        owned_[static_cast<size_t>(k)].clear();
      } else {
        records_[static_cast<size_t>(k)].clear();
      }
      continue;
    }
    // Each slot is read from its computed offset, so a damaged slot's real bytes are skipped over.
    if (!(this->*loadSlot)(data, k)) return BlockRead::kLost;
  }
  // Only a damaged slot that holds a live profile is reported.
  if (damaged < LiveProfiles()) NoteReset(what + ProfileName(damaged));
  // Reading continues at the next block's marker, or at the file's end.
  data.position = static_cast<uint32_t>(end);
  return BlockRead::kRead;
}

bool CucGameRMS::LoadPets(vfs::FileData& data) {
  uint32_t marker = 0;
  if (!util::ReadSaveU32(data, marker) || marker != kPetsMarker) {
    VLOG(MSG_ERROR, "Pets block missing in the save file");
    return false;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    // Each slot's old pet is dropped just before that slot is read. An empty name means no pet
    // data follows.
    DropPet(slot);
    CucPetSlot& p = pets_[static_cast<size_t>(slot)];
    std::string name;
    if (!util::ReadSaveText(data, name)) {
      VLOG(MSG_ERROR, "Pet of profile slot " << slot << " is cut off");
      return false;
    }
    if (name.empty()) continue;
    std::unique_ptr<pet::Pet> made = pet::CreatePet(name);
    if (!made) {
      // The record is read past so that the later slots and the records still load.
      VLOG(MSG_ERROR, "Could not create pet " << name << " !!!");
      pet::Pet skipped(nullptr);
      if (!skipped.Load(data)) return false;
      continue;
    }
    p.PetName = name;
    p.Pet = std::move(made);
    // A pet that fails to load stays in its slot and ends the read.
    if (!p.Pet->Load(data)) return false;
  }
  return true;
}

// Works like LoadOwnedSlot, but each entry holds a key, a value and a number. Records with an
// empty key are read past and dropped, since SetFastShopperRecord never stores them.
bool CucGameRMS::LoadRecordSlot(vfs::FileData& data, int slot) {
  RecordList& records = records_[static_cast<size_t>(slot)];
  records.clear();
  int32_t count = 0;
  if (!util::ReadSaveI32(data, count) || !util::SaveCountFits(data, count, kCucRecordBytes)) {
    VLOG(MSG_ERROR, "Fast shopper records of profile slot " << slot << " are cut off");
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto record = std::make_unique<CucFastShopperRecord>();
    if (!util::ReadSaveText(data, record->Key) || !util::ReadSaveText(data, record->Value) ||
        !util::ReadSaveI32(data, record->Number)) {
      return false;
    }
    if (record->Key.empty()) continue;
    record->KeyHash = HashName(record->Key, true);
    records.push_back(std::move(record));
  }
  return true;
}
