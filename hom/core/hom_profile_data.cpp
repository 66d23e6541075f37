/*
 * Keeps up to seven player profiles in a fixed array with one of them current; each profile holds
 * sub-games made on demand by name and an item-state store. Save writes the magic word and the
 * count, then for each profile its name and its sub-games (name, previous and current room,
 * inventory, then a journal or the bytes carried for one), then its item states. ReadProfile reads
 * the same order back. Whether a journal follows an inventory is found by peeking for its tag
 * word, not by the switch, so records saved with the switch on still load with it off. In that
 * case MeasureStoredJournal gives the journal's length, so its bytes are kept in carriedJournal
 * and written back unchanged.
 */
#include "hom/core/hom_profile_data.h"

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "hom/core/hom_content.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_sys_opt.h"
#include "platform/kernel/byte_reader.h"

namespace hom {

namespace {

// The sub-game a new profile starts in: the options object's default, or "main" when there is no
// options object.
std::string HomProfileDefaultSubgame() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetDefaultSubgameName() : std::string("main");
}

// Falls back to a plain HOMInventory when there is no options object or it makes none, so Save and
// ReadProfile always find an inventory to call.
HOMInventory* HomProfileMakeInventory() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  HOMInventory* inventory = opt ? opt->CreateInventory() : nullptr;
  return inventory ? inventory : new HOMInventory();
}

// While the switch is on, the content makes the journal (HOMContent).
HOMRecordJournal* HomProfileMakeJournal() {
  // The journal is made only here at construction, so a sub-game made while the switch was off
  // keeps none even after the switch is turned on.
  if (!JournalEnabled) return nullptr;
  HOMContent* content = HOMContent::Get();
  return content ? content->CreateRecordJournal() : nullptr;
}

// Smallest stored forms, for checking counts against the bytes left.
constexpr uint32_t kHomProfileMinBytes = 250 + 4 + 8;
// Each sub-game needs at least 758 bytes and each profile at least 262.
constexpr uint32_t kHomSubgameMinBytes = 3 * 250 + 8;

}  // namespace

// Defined outside the anonymous namespace so that the header's extern declaration links to it.
bool JournalEnabled = false;

HOMSubgame::HOMSubgame(const std::string& name)
    : name_(name), inventory_(HomProfileMakeInventory()), journal_(HomProfileMakeJournal()) {}

HOMSubgame::~HOMSubgame() = default;

HOMProfile::HOMProfile(const std::string& name)
    : name_(name), itemStates_(std::make_unique<HOMItemStateStore>()) {
  // Every profile starts with one current sub-game, so current_ is set once construction is done.
  SelectSubgame(HomProfileDefaultSubgame());
}

HOMProfile::~HOMProfile() {
  itemStates_.reset();
  subgames_.clear();
}

HOMSubgame* HOMProfile::FindSubgame(const std::string& name) const {
  // Matching compares hashes made without case, so "Main" and "main" name the same sub-game; the
  // first match in making order wins.
  const uint32_t key = HashName(name, true);
  for (const auto& s : subgames_) {
    if (HashName(s->GetName(), true) == key) return s.get();
  }
  return nullptr;
}

HOMSubgame* HOMProfile::AddSubgame(const std::string& name) {
  // Has no duplicate check; SelectSubgame calls it only after FindSubgame has missed.
  subgames_.push_back(std::make_unique<HOMSubgame>(name));
  return subgames_.back().get();
}

HOMSubgame* HOMProfile::SelectSubgame(const std::string& name) {
  HOMSubgame* s = FindSubgame(name);
  current_ = s ? s : AddSubgame(name);
  return current_;
}

void HOMProfile::SetCurrentRoom(const std::string& room, bool force) {
  if (!current_) return;
  // Unless forced, re-entering the current room leaves previousRoom alone, so a room never becomes
  // its own previous room.
  if (!force && HashName(room, true) == HashName(current_->currentRoom, true)) return;
  current_->previousRoom = current_->currentRoom;
  current_->currentRoom = room;
}

HOMProfileData& HOMProfileData::Instance() {
  static HOMProfileData data;
  return data;
}

HOMProfileData::HOMProfileData() {
  ResetToFresh();
}

HOMProfileData::~HOMProfileData() {
  Clear();
}

void HOMProfileData::ResetToFresh() {
  Clear();
  // The fresh store holds one profile and it is current, so GetCurrent returns it right after
  // construction.
  profiles_[0] = new HOMProfile("YO!");
  count_ = 1;
  current_ = profiles_[0];
}

HOMProfile* HOMProfileData::GetProfile(int index) const {
  return index >= 0 && index < count_ ? profiles_[index] : nullptr;
}

HOMProfile* HOMProfileData::SelectProfile(int index) {
  if (index >= 0 && index < count_) current_ = profiles_[index];
  return current_;
}

HOMProfile* HOMProfileData::SetProfile(HOMProfile* profile, int index) {
  // An index in range replaces the profile there and deletes the old one, and current_ moves to
  // the new profile if the old one was current. Any other index, such as the -1 the loader passes,
  // appends while fewer than seven are held.
  if (index >= 0 && index < count_) {
    if (current_ == profiles_[index]) current_ = profile;
    delete profiles_[index];
    profiles_[index] = profile;
  } else if (count_ < kMaxProfiles) {
    profiles_[count_++] = profile;
  } else {
    return current_;
  }
  // The first profile taken into a cleared store becomes current; Load relies on this after its
  // Clear.
  if (!current_) current_ = profile;
  return profile;
}

void HOMProfileData::ResetProfile(int index) {
  if (index < 0 || index >= count_) return;
  // The name is copied before the delete because the reference from GetName goes away with the
  // profile.
  const std::string name = profiles_[index]->GetName();
  const bool wasCurrent = current_ == profiles_[index];
  delete profiles_[index];
  profiles_[index] = new HOMProfile(name);
  if (wasCurrent) current_ = profiles_[index];
}

void HOMProfileData::DeleteProfile(int index) {
  if (index < 0 || index >= count_) return;
  // Current moves to the slot before, or to none when index 0 goes: deleting index 0 of three
  // profiles leaves current_ null.
  if (current_ == profiles_[index]) current_ = index > 0 ? profiles_[index - 1] : nullptr;
  delete profiles_[index];
  // Later slots shift down by one: deleting index 1 of 4 moves slots 2 and 3 to 1 and 2, and slot
  // 3 is nulled.
  for (int i = index; i + 1 < count_; ++i) profiles_[i] = profiles_[i + 1];
  profiles_[--count_] = nullptr;
}

void HOMProfileData::Clear() {
  for (int i = 0; i < count_; ++i) {
    delete profiles_[i];
    profiles_[i] = nullptr;
  }
  count_ = 0;
  current_ = nullptr;
}

bool HOMProfileData::Save(util::AbstractFile& file) {
  // Any failed write stops the save at once and returns false, leaving what was already written.
  if (!WriteSaveU32(file, kMagic) || !WriteSaveI32(file, count_)) return false;
  for (int i = 0; i < count_; ++i) {
    HOMProfile* p = profiles_[i];
    if (!WriteSaveText(file, p->GetName()) || !WriteSaveI32(file, p->GetSubgameCount()))
      return false;
    for (int s = 0; s < p->GetSubgameCount(); ++s) {
      HOMSubgame* sub = p->GetSubgame(s);
      if (!WriteSaveText(file, sub->GetName()) || !WriteSaveText(file, sub->previousRoom) ||
          !WriteSaveText(file, sub->currentRoom) || !sub->GetInventory()->Save(file)) {
        return false;
      }
      // The live journal is written when the switch is on; otherwise any carried bytes go raw in
      // the same place, which keeps the layout ReadProfile expects.
      if (JournalEnabled && sub->GetJournal()) {
        if (!sub->GetJournal()->Save(file)) return false;
      } else if (!sub->carriedJournal.empty() &&
                 !file.Write(sub->carriedJournal.data(),
                             static_cast<uint32_t>(sub->carriedJournal.size()))) {
        return false;
      }
    }
    if (!p->GetItemStates()->Write(file)) return false;
  }
  return true;
}

uint32_t MeasureStoredJournal(const vfs::FileData& file, uint32_t position) {
  // The stored form: tag, current entry, group filter (250), entry count; per entry its id
  // (250), tag, page, page count and the page states.
  if (!file.data || position > file.size) return 0;
  // Reads through its own reader over the bytes after the position; the caller advances by the
  // result.
  platform::ByteReader in(file.data + position, file.size - position);
  if (in.U32() != kRecordJournalTag) return 0;
  in.I32();
  in.Skip(kSaveTextBytes);
  const uint32_t count = in.U32();
  for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
    in.Skip(kSaveTextBytes);
    in.U32();
    in.I32();
    const uint32_t pages = in.U32();
    // Checked before the skip so that pages * 4 cannot overflow or run past the data: with 40
    // bytes left, at most 10 pages pass.
    if (in.Failed() || pages > in.Remaining() / 4) return 0;
    in.Skip(pages * 4);
  }
  // A short read anywhere makes the result 0, which ReadProfile treats as a failed record.
  return in.Failed() ? 0 : static_cast<uint32_t>(in.Position());
}

std::unique_ptr<HOMProfile> HOMProfileData::ReadProfile(vfs::FileData& file) {
  std::string name;
  if (!ReadSaveText(file, name)) return nullptr;
  auto profile = std::make_unique<HOMProfile>(name);
  int32_t subgames = 0;
  if (!ReadSaveI32(file, subgames)) return nullptr;
  if (!SaveCountFits(file, subgames, kHomSubgameMinBytes)) return nullptr;
  for (int32_t s = 0; s < subgames; ++s) {
    std::string subName;
    if (!ReadSaveText(file, subName)) return nullptr;
    // The default sub-game made by the constructor is matched by its name, so its stored rooms and
    // inventory fill it instead of a second copy being made.
    HOMSubgame* sub = profile->FindSubgame(subName);
    if (!sub) {
      HOMSubgame* current = profile->GetCurrentSubgame();
      sub = profile->SelectSubgame(subName);
      // Loading adds the sub-game; the default one stays current.
      if (current) profile->SelectSubgame(current->GetName());
    }
    if (!ReadSaveText(file, sub->previousRoom) || !ReadSaveText(file, sub->currentRoom) ||
        !sub->GetInventory()->Load(file)) {
      return nullptr;
    }
    // A journal is there when the record was saved with the switch on, whatever the switch
    // says now: read while it is on, carried through unread while it is off.
    uint32_t word = 0;
    // A word that cannot be read counts as no journal.
    const bool stored = platform::ReadU32At(file.data, file.size, file.position, &word) &&
                        word == kRecordJournalTag;
    // Without the tag this sub-game has no journal, and the next sub-game's name follows.
    if (!stored) continue;
    if (JournalEnabled && sub->GetJournal()) {
      // A journal that does not read fails the whole record.
      if (!sub->GetJournal()->Load(file)) return nullptr;
    } else {
      const uint32_t bytes = MeasureStoredJournal(file, file.position);
      if (bytes == 0) return nullptr;
      // Copies exactly the measured bytes, tag included, then steps past them.
      sub->carriedJournal.assign(file.data + file.position, file.data + file.position + bytes);
      file.position += bytes;
    }
  }
  if (!profile->GetItemStates()->Read(file)) return nullptr;
  return profile;
}

bool HOMProfileData::Load(vfs::FileData& file) {
  uint32_t magic = 0;
  if (SaveBytesLeft(file) < 4) {
    file.position = file.size;
    return false;
  }
  if (!ReadSaveU32(file, magic) || magic != kMagic) return false;
  // Clears only after the magic word matches, so data of another kind leaves the held profiles in
  // place.
  Clear();
  int32_t count = 0;
  if (!ReadSaveI32(file, count)) return false;
  // A stored count of zero or less loads as an empty store with no current profile.
  if (count < 1) return true;
  if (!SaveCountFits(file, count, kHomProfileMinBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<HOMProfile> profile = ReadProfile(file);
    // A profile that fails to read ends the load, and the profiles taken before it stay held.
    if (!profile) return false;
    // A profile past the seventh is read through, so the blocks after it stay in step,
    // and then dropped.
    if (count_ < kMaxProfiles) SetProfile(profile.release(), -1);
  }
  return true;
}

}  // namespace hom
