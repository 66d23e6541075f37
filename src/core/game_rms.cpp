/*
 * Keeps the saved-game record and moves it between memory and the save file. The record is packed
 * field by field at the head of the file, the layers' blocks follow it, and a hash of the whole
 * file, taken with its own four bytes zeroed, is stored at kRMSChecksumOffset. Save builds the
 * bytes in memory, writes a ".tmp" durably, moves the old save onto the backup name and renames
 * the temp into place. Load runs LoadPass, which calls itself again through the fallbacks a
 * LoadTrail allows once each: a leftover temp, the backup, salvage of a damaged file, and finally
 * a fresh record. It then reports what was set aside.
 */
#include "core/game_rms.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "platform/kernel/byte_reader.h"
#include "platform/kernel/file_ops.h"
#include "platform/win32/message_box.h"
#include "core/lang_rules.h"

namespace {

// Returned by GetMagic and stored as the first word; a record whose magic or version differs from
// this store's is not read.
constexpr uint32_t kMagic = 0x64666C74;
constexpr uint32_t kVersion = 130;
// Offset of profileCount: four words (16), three flag bytes (19), two floats (27) and the 250-byte
// language give 277. currentProfile follows at 281 and slot 0 at 285.
constexpr uint32_t kProfileCountOffset = 277;
constexpr size_t kSlot0 = 285;
constexpr int kMaxText = kRMSTextSize - 1;

// A text field: up to 249 characters, zero-filled to its 250 bytes.
void WriteText(platform::ByteWriter& w, const char* text) {
  // strnlen stops at 249, so the field always keeps at least one zero byte even when the source
  // text is longer.
  size_t n = strnlen(text, kMaxText);
  w.Bytes(text, n);
  w.Zeros(kRMSTextSize - n);
}

// A stored text may lack its zero; the last byte of the field always ends it.
void ReadText(platform::ByteReader& rd, char* text) {
  rd.Bytes(text, kRMSTextSize);
  // Byte 249 is overwritten whatever the file holds, so every stored text reads back as at most
  // 249 characters.
  text[kMaxText] = 0;
}

// The record's tables of 32-bit words, 10,000 a profile, move in one copy where the machine
// keeps words little-endian as the file does (a load of 285 KB, word by word, costs).
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// The bulk copy of reservedTable in WriteRMSRecord and ReadRMSRecord relies on each entry being
// exactly three 4-byte words with no padding.
static_assert(sizeof(RMSReservedEntry) == 12);

template <typename Word>
void ReadWords(platform::ByteReader& rd, Word* words, size_t count) {
  if constexpr (kLittleEndian) {
    // Each Word is a 32-bit integer, so count words take count * 4 bytes in both memory and the
    // file.
    rd.Bytes(words, count * 4);
  } else {
    for (size_t i = 0; i < count; ++i) words[i] = static_cast<Word>(rd.U32());
  }
}

template <typename Word>
void WriteWords(platform::ByteWriter& w, const Word* words, size_t count) {
  if constexpr (kLittleEndian) {
    w.Bytes(words, count * 4);
  } else {
    for (size_t i = 0; i < count; ++i) w.U32(static_cast<uint32_t>(words[i]));
  }
}

// A word of the file at a fixed offset; zero when the file is shorter.
uint32_t U32At(const vfs::FileData& file, uint32_t offset) {
  uint32_t v = 0;
  platform::ReadU32At(file.data, file.size, offset, &v);
  return v;
}

void CopyText(char* field, const std::string& text) {
  // Texts longer than 249 characters are cut to 249, and the rest of the 250-byte field is
  // zero-filled.
  size_t n = text.size() < static_cast<size_t>(kMaxText) ? text.size() : kMaxText;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, kRMSTextSize - n);
}

std::string FieldText(const char* field) {
  return std::string(field, strnlen(field, kMaxText));
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string LocalText(const char* key, const char* fallback) {
  std::u16string text = lang::StrMan::Instance().GetString(key);
  // An empty lookup result falls back to the English text passed in.
  return text.empty() ? std::string(fallback) : util::WideToUtf8(text);
}

RMSProfile& DummyProfile() {
  static RMSProfile dummy;
  std::memset(&dummy, 0, sizeof dummy);  // callers may have written to it
  return dummy;
}

}  // namespace

// Writes the fields in declaration order with no padding. A profile takes 750 + 24000 + 12000 +
// 4000 + 2 = 40752 bytes, and 285 + 7 * 40752 gives the 285549 bytes of kRMSRecordSize.
void WriteRMSRecord(const RMSRecord& r, uint8_t* out) {
  // out must hold kRMSRecordSize bytes; the writer is bounded to that length.
  platform::ByteWriter w(out, kRMSRecordSize);
  w.U32(r.magic);
  w.U32(r.version);
  w.U32(r.reserved);
  w.U32(r.checksum);
  w.U8(r.systemCursor);
  w.U8(r.fullScreen);
  w.U8(r.hints);
  w.F32(r.soundVolume);
  w.F32(r.musicVolume);
  WriteText(w, r.language);
  w.I32(r.profileCount);
  w.I32(r.currentProfile);
  for (const RMSProfile& p : r.profiles) {
    WriteText(w, p.name);
    WriteText(w, p.language);
    WriteText(w, p.location);
    if constexpr (kLittleEndian) {
      w.Bytes(p.reservedTable, sizeof p.reservedTable);
    } else {
      for (const RMSReservedEntry& e : p.reservedTable) {
        w.U32(e.a);
        w.U32(e.b);
        w.U32(e.c);
      }
    }
    WriteWords(w, p.values, kRMSProfileValues);
    WriteWords(w, p.reservedWords, kRMSReservedWords);
    w.U8(p.cheat);
    w.U8(p.fullScreen);
  }
}

void ReadRMSRecord(const uint8_t* in, RMSRecord& r) {
  // in must hold kRMSRecordSize bytes; shorter data is first padded, as Salvage does.
  platform::ByteReader rd(in, kRMSRecordSize);
  r.magic = rd.U32();
  r.version = rd.U32();
  r.reserved = rd.U32();
  r.checksum = rd.U32();
  r.systemCursor = rd.U8();
  r.fullScreen = rd.U8();
  r.hints = rd.U8();
  r.soundVolume = rd.F32();
  r.musicVolume = rd.F32();
  ReadText(rd, r.language);
  r.profileCount = rd.I32();
  r.currentProfile = rd.I32();
  for (RMSProfile& p : r.profiles) {
    ReadText(rd, p.name);
    ReadText(rd, p.language);
    ReadText(rd, p.location);
    if constexpr (kLittleEndian) {
      rd.Bytes(p.reservedTable, sizeof p.reservedTable);
    } else {
      for (RMSReservedEntry& e : p.reservedTable) {
        e.a = rd.U32();
        e.b = rd.U32();
        e.c = rd.U32();
      }
    }
    ReadWords(rd, p.values, kRMSProfileValues);
    ReadWords(rd, p.reservedWords, kRMSReservedWords);
    p.cheat = rd.U8();
    p.fullScreen = rd.U8();
  }
}

namespace {
// Set only by SetInstance and cleared by the destructor of the store it points to.
GameRMS* g_rms = nullptr;
}

GameRMS::GameRMS() : record_(new RMSRecord()) {
  // Until the application calls SetSaveLocation, the paths are built from empty strings: the save
  // path is "", the temp ".tmp" and the damaged name ".crc".
  SetSaveLocation("", "");
}

void GameRMS::SetSaveLocation(const std::string& folder, const std::string& file) {
  // Example: folder "Saves/" and file "Game.RMS" give the save path "Saves/Game.RMS", the stem
  // "Saves/game", the temp "Saves/game.tmp" and the damaged name "Saves/game.crc".
  savePath_ = folder + file;
  // The stem drops the file name's extension and lower-cases the file name only: the folder
  // must keep its case to be found.
  std::string stem = folder + util::ToLower(file);
  size_t dot = file.rfind('.');
  if (dot != std::string::npos) stem = folder + util::ToLower(file.substr(0, dot));
  stem_ = stem;
  tempName_ = stem + ".tmp";
  damagedName_ = stem + ".crc";
}

GameRMS::~GameRMS() {
  // Cleared only when this store is the registered one, so Instance stops returning it once it is
  // destroyed, and another registered store is left alone.
  if (g_rms == this) g_rms = nullptr;
}

GameRMS* GameRMS::Instance() {
  return g_rms;
}

void GameRMS::SetInstance(GameRMS* rms) {
  g_rms = rms;
}

void GameRMS::Reset() {
  RMSRecord& r = *record_;
  // Zeroing leaves profileCount and currentProfile at 0 with no live profiles. loaded_ is not
  // touched here; the callers set it.
  std::memset(&r, 0, sizeof r);
  r.magic = GetMagic();
  r.version = GetVersion();
  r.fullScreen = 1;
  r.soundVolume = GetDefaultSoundVolume();
  r.musicVolume = GetDefaultMusicVolume();
  for (RMSProfile& p : r.profiles) {
    // Every reserved entry of every slot, live or not, is reset to {0, 0, 10000}.
    for (RMSReservedEntry& e : p.reservedTable) e.c = 10000;
  }
  // Lets a subclass reset its own per-profile data after the record is cleared.
  ClearProfiles();
}

const RMSProfile* GameRMS::GetCurrentProfile() const {
  const RMSRecord& r = *record_;
  // The kRMSMaxProfiles bound keeps a profileCount above seven, read from a file, from indexing
  // past the array.
  if (!loaded_ || r.currentProfile < 0 || r.currentProfile >= r.profileCount ||
      r.currentProfile >= kRMSMaxProfiles) {
    return nullptr;
  }
  return &r.profiles[r.currentProfile];
}

RMSProfile* GameRMS::GetCurrentProfile() {
  // Shares the const version's checks, so both return null in the same cases.
  return const_cast<RMSProfile*>(static_cast<const GameRMS*>(this)->GetCurrentProfile());
}

RMSProfile* GameRMS::GetProfile(int index) {
  RMSRecord& r = *record_;
  if (index >= 0 && index < r.profileCount && index < kRMSMaxProfiles) return &r.profiles[index];
  // Out-of-range indices get the dummy, which is zeroed again on every call, so anything written
  // to it never reaches the record.
  return &DummyProfile();
}

RMSProfile* GameRMS::GetProfileOrDummy() {
  RMSProfile* p = GetCurrentProfile();
  return p ? p : &DummyProfile();
}

void GameRMS::SetProfile(int index) {
  RMSRecord& r = *record_;
  if (index >= 0 && index < r.profileCount) {
    r.currentProfile = index;
    OnProfileSelected(index);
    VLOG(MSG_COMMENT, "Setting profile " << index);
  } else {
    VLOG(MSG_WARNING, "Invalid profile ID " << index);
  }
}

void GameRMS::DeleteProfile(int index) {
  RMSRecord& r = *record_;
  if (index < 0 || index >= r.profileCount) {
    VLOG(MSG_WARNING, "Invalid profile ID " << index);
    return;
  }
  // Example: with three profiles, deleting index 1 zeroes slot 1 and copies slot 2 onto it; the
  // count then drops to 2.
  std::memset(&r.profiles[index], 0, sizeof(RMSProfile));
  for (int j = index; j < r.profileCount - 1; ++j) r.profiles[j] = r.profiles[j + 1];
  OnProfileDeleted(index);
  --r.profileCount;
  VLOG(MSG_COMMENT, "Deleting profile " << index << ", " << r.profileCount << " profiles left");
  // Keeps the same profile selected when an earlier one goes. Example: current 2, delete 1 gives
  // 1. Deleting the current profile 0 gives -1, so GetCurrentProfile returns null until
  // SetProfile.
  if (r.currentProfile >= index) --r.currentProfile;
}

int32_t GameRMS::GetProfileValue(int index) const {
  const RMSProfile* p = GetCurrentProfile();
  // Reads 0 when no profile is current or the index is outside the 3000 values.
  if (!p || index < 0 || index >= kRMSProfileValues) return 0;
  return p->values[index];
}

void GameRMS::SetProfileValue(int index, int32_t value) {
  RMSProfile* p = GetCurrentProfile();
  if (!p || index < 0 || index >= kRMSProfileValues) return;
  p->values[index] = value;
}

std::string GameRMS::GetLanguageText() const {
  return FieldText(record_->language);
}

void GameRMS::SetLanguage(const std::string& name) {
  // The record keeps at most 249 characters, while the language rules receive the whole name.
  CopyText(record_->language, name);
  lang::Rules::Instance().SetLanguage(name);
}

bool GameRMS::GetFullScreen() const {
  // The global flag is used when the store does not use per-profile flags or no profile is
  // current.
  const RMSProfile* p = UsesProfileFullScreen() ? GetCurrentProfile() : nullptr;
  return p ? p->fullScreen != 0 : record_->fullScreen != 0;
}

void GameRMS::SetFullScreen(bool on) {
  // The global flag is always written; the current profile's flag is written too when per-profile
  // flags are used.
  record_->fullScreen = on ? 1 : 0;
  if (!UsesProfileFullScreen()) return;
  if (RMSProfile* p = GetCurrentProfile()) p->fullScreen = on ? 1 : 0;
}

GameRMS::Verdict GameRMS::Check(vfs::FileData& file) const {
  // A file shorter than the record cannot be sound, whatever its contents.
  if (!file.data || file.size < kRMSRecordSize) return Verdict::kDamaged;
  uint32_t stored = U32At(file, kRMSChecksumOffset);
  // Save hashed the file with these four bytes zeroed, so they are zeroed here before hashing.
  // This alters the caller's buffer.
  std::memset(file.data + kRMSChecksumOffset, 0, 4);
  uint32_t sum = HashBytes(file.data, file.size);
  if (sum != stored) return Verdict::kDamaged;
  // Only a record of this store's own layout can be judged further; another version is
  // handled as a foreign file.
  if (U32At(file, 0) == GetMagic() && U32At(file, 4) == GetVersion()) {
    // The count sits at 277 only in this store's own layout; a foreign file's word there is not
    // judged.
    auto count = static_cast<int32_t>(U32At(file, kProfileCountOffset));
    if (count < 0 || count > kRMSMaxProfiles) return Verdict::kDamaged;
  }
  return Verdict::kSound;
}

void GameRMS::ResetAndSave() {
  Reset();
  Save();
  // Reset does not set loaded_, so it is set here once the fresh record is on disk.
  loaded_ = true;
}

void GameRMS::NoteReset(const std::string& what) {
  // Each part is noted once, however often a layer reports it, so the box lists it once.
  for (const std::string& n : resetNotes_) {
    if (n == what) return;
  }
  resetNotes_.push_back(what);
  VLOG(MSG_ERROR, "Part of the save did not read and starts afresh: " << what);
}

std::string GameRMS::GetForeignName(uint32_t version) const {
  char hex[16];
  // Version 130 formats as "00000082", so a stem "Saves/game" gives "Saves/game.v00000082".
  std::snprintf(hex, sizeof hex, "%08x", version);
  return stem_ + ".v" + hex;
}

// Tries first, then first_, then first_2, first_3, and so on, returning the first name that does
// not exist.
std::string GameRMS::FreeName(const std::string& first) const {
  std::error_code ec;
  if (!std::filesystem::exists(first, ec)) return first;
  if (!std::filesystem::exists(first + "_", ec)) return first + "_";
  for (int i = 2;; ++i) {
    std::string name = first + "_" + std::to_string(i);
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

bool GameRMS::Load() {
  LoadTrail trail;
  resetNotes_.clear();
  LoadPass(trail);
  // The box appears only when a file was set aside; a missing save on a first start shows nothing.
  if (!trail.damagedKept.empty() || !trail.foreignKept.empty()) ReportDamage(trail);
  return true;
}

void GameRMS::ReportDamage(const LoadTrail& trail) {
  // One box, once the outcome is known: it says what the player now has, what was set aside
  // and where it lies.
  std::string caption = LocalText("CORRUPT_SAVE_HEADER", "Saved Game Corrupted");
  std::string text;
  // Joins names with ", " and no separator before the first.
  auto list = [](const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
  };
  if (!trail.foreignKept.empty()) {
    // The caption says "another version" only when no damaged file was kept; otherwise it keeps
    // the corruption caption.
    if (trail.damagedKept.empty()) {
      caption = LocalText("OTHER_VERSION_SAVE_HEADER", "Saved Game From Another Version");
    }
    text = LocalText("OTHER_VERSION_SAVE_MSG",
                     "Your saved game was written by another version of the game, which this "
                     "version cannot read. It is kept unchanged as:");
    text += " " + list(trail.foreignKept) + "\n";
  }
  if (trail.salvaged) {
    std::string names;
    // Lists the names of the profiles that survived salvage, bounded to the seven slots in case
    // the count is off.
    for (int i = 0; i < record_->profileCount && i < kRMSMaxProfiles; ++i) {
      names += (i == 0 ? "" : ", ") + FieldText(record_->profiles[i].name);
    }
    text += LocalText("CORRUPT_SAVE_KEPT_MSG",
                      "Part of your saved game was damaged. Everything that could be read is "
                      "kept; only the rest starts afresh. Profiles kept:");
    text += " " + (names.empty() ? std::string("-") : names) + "\n";
    if (!resetNotes_.empty()) {
      text += LocalText("CORRUPT_SAVE_RESET_MSG", "Started afresh:");
      text += " " + list(resetNotes_) + "\n";
    }
  } else if (trail.restored && trail.damagedKept.empty()) {
    // A foreign file replaced by its backup: the restored message without the wording about
    // damage.
    text += LocalText("OTHER_VERSION_RESTORED_MSG",
                      "Its backup, the save before it, has been loaded in its place. Only the "
                      "progress since that save is lost.");
    text += "\n";
  } else if (trail.restored) {
    // Example: a damaged save whose backup loaded has restored set and one name in damagedKept, so
    // this text is followed by the single-copy line.
    text += LocalText("CORRUPT_SAVE_RESTORED_MSG",
                      "Your saved game was damaged and has been replaced by its backup, the "
                      "save before it. Only the progress since that save is lost.");
    text += "\n";
  } else if (!trail.damagedKept.empty()) {
    text += LocalText("CORRUPT_SAVE_MSG", "Your profile has been corrupted, and is being reset.");
    text += "\n";
  } else {
    text += LocalText("OTHER_VERSION_RESET_MSG", "The game starts with a new saved game.");
    text += "\n";
  }
  // One kept file gets the singular line; several are joined into a list.
  if (trail.damagedKept.size() == 1) {
    text += LocalText("CORRUPT_SAVE_COPY_MSG", "The damaged file is kept as:");
    text += " " + trail.damagedKept[0];
  } else if (!trail.damagedKept.empty()) {
    text += LocalText("CORRUPT_SAVE_COPIES_MSG", "The damaged files are kept as:");
    text += " " + list(trail.damagedKept);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Trailing newlines are stripped first, so the box does not end in an empty line.
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

bool GameRMS::LoadFromMemory(vfs::FileData& file) {
  Reset();
  // Set before the check, so even rejected bytes leave a store that reports itself loaded, with a
  // reset record.
  loaded_ = true;
  resetNotes_.clear();
  if (Check(file) != Verdict::kSound) return false;
  ReadRMSRecord(file.data, *record_);
  // The layers' blocks start right after the fixed record.
  file.position = kRMSRecordSize;
  if (record_->version != GetVersion() || record_->magic != GetMagic() || !LoadGameData(file)) {
    Reset();
    return false;
  }
  return true;
}

bool GameRMS::RollForwardTemp() {
  vfs::FileData temp;
  if (!FileExists(tempName_) || !vfs::FileSystem::Instance().ReadDiskFile(tempName_, temp)) {
    return false;
  }
  // A temp that fails its check is not used; the load goes on to the backup.
  if (Check(temp) != Verdict::kSound) return false;
  // The buffer is released before the rename; its contents are no longer needed.
  temp.Release();
  VLOG(MSG_WARNING, "The last save stopped before it was put in place; completing it from "
                        << tempName_);
  return RenameFile(tempName_, savePath_);
}

std::string GameRMS::KeepDamaged(LoadTrail& trail) {
  // Every damaged file gets a name of its own: a copy kept by an earlier load stays.
  const std::string kept = FreeName(damagedName_);
  // When the rename fails, the damaged file still lies under the save path, so that path is what
  // the report names.
  if (RenameFile(savePath_, kept)) {
    VLOG(MSG_ERROR, "The damaged save is kept as " << kept);
    trail.damagedKept.push_back(kept);
  } else {
    VLOG(MSG_ERROR, "Unable to keep the damaged save as " << kept);
    trail.damagedKept.push_back(savePath_);
  }
  return kept;
}

std::string GameRMS::KeepForeign(LoadTrail& trail, uint32_t version) {
  const std::string kept = FreeName(GetForeignName(version));
  if (RenameFile(savePath_, kept)) {
    VLOG(MSG_ERROR, "The save of version " << version << " is set aside as " << kept);
    trail.foreignKept.push_back(kept);
  } else {
    VLOG(MSG_ERROR, "Unable to set the save of version " << version << " aside as " << kept);
    trail.foreignKept.push_back(savePath_);
  }
  return kept;
}

// The file must be longer than 281 bytes, so it holds the magic, version and profile-count words.
bool GameRMS::MaySalvage(const vfs::FileData& file) const {
  // A changed byte spoils the magic or the version, never both: a record that has either is
  // this store's.
  return file.data && file.size > kProfileCountOffset + 4 &&
         (U32At(file, 0) == GetMagic() || U32At(file, 4) == GetVersion());
}

void GameRMS::RestoreBackupOrReset(LoadTrail& trail) {
  // The backup is tried once per load. It is moved onto the save path and loaded by a new pass; if
  // it is damaged too, that pass ends here with backupUsed set.
  if (!trail.backupUsed && BackupsEnabled() && FileExists(GetBackupName())) {
    trail.backupUsed = true;
    if (RenameFile(GetBackupName(), savePath_)) {
      VLOG(MSG_ERROR, "Restoring the backup " << GetBackupName());
      trail.restored = true;
      LoadPass(trail);
      return;
    }
  }
  // A damaged file whose bytes were kept by an earlier pass is salvaged in place of a fresh
  // record.
  if (!trail.salvage.empty()) {
    Salvage(trail);
    return;
  }
  trail.restored = false;
  trail.reset = true;
  ResetAndSave();
}

void GameRMS::Salvage(LoadTrail& trail) {
  Reset();
  resetNotes_.clear();
  trail.restored = false;
  // The record as far as the file holds it; what is cut off keeps its reset values.
  std::vector<uint8_t> image(kRMSRecordSize);
  // The image starts as the reset record and is then overlaid with the file's bytes, so fields
  // past the end of a short file keep their reset values. Example: 100 held bytes leave
  // profileCount at 0.
  WriteRMSRecord(*record_, image.data());
  const size_t held = std::min<size_t>(trail.salvage.size(), kRMSRecordSize);
  std::memcpy(image.data(), trail.salvage.data(), held);
  ReadRMSRecord(image.data(), *record_);
  RMSRecord& r = *record_;
  r.magic = GetMagic();
  r.version = GetVersion();
  r.checksum = 0;
  if (r.profileCount < 0 || r.profileCount > kRMSMaxProfiles) {
    // A damaged count: the live slots are the leading ones with a name (no profile has none).
    int named = 0;
    while (named < kRMSMaxProfiles && r.profiles[named].name[0] != 0) ++named;
    // Example: names in slots 0 and 1 and an empty name in slot 2 give a count of 2.
    r.profileCount = named;
  }
  // A profile whose name the file does not hold whole is gone.
  for (int i = 0; i < r.profileCount; ++i) {
    // Profile i's name ends at 285 + i * 40752 + 250. With held = 285 + 40752 + 100, profile 1's
    // name is cut, so the count becomes 1.
    if (kSlot0 + static_cast<size_t>(i) * kRMSProfileSize + kRMSTextSize > held) {
      r.profileCount = i;
      break;
    }
  }
  for (int i = 0; i < r.profileCount; ++i) {
    // A profile whose name is whole but whose slot is cut off keeps its name and gets a reset
    // note. Slot 0 is whole only when held is at least 41037.
    if (kSlot0 + (static_cast<size_t>(i) + 1) * kRMSProfileSize > held) {
      NoteReset(std::string("the progress of ") + FieldText(r.profiles[i].name));
    }
  }
  // With no profiles kept, currentProfile becomes 0, but GetCurrentProfile still returns null
  // because 0 is not below the count.
  if (r.currentProfile < 0 || r.currentProfile >= r.profileCount) r.currentProfile = 0;
  vfs::FileData file;
  file.data = trail.salvage.data();
  file.size = static_cast<uint32_t>(trail.salvage.size());
  // The view borrows trail.salvage's bytes, which stay in the trail while LoadGameData reads them.
  file.ownsData = false;
  // A file cut off inside the record starts the blocks at its end, so no block is found.
  file.position = std::min<uint32_t>(file.size, kRMSRecordSize);
  loaded_ = true;
  // False, as before: the layers keep the parts that read and reset the others.
  LoadGameData(file);
  trail.salvaged = true;
  VLOG(MSG_ERROR, "Kept what reads of the damaged save; profiles kept: "
                      << record_->profileCount << "; the damaged file is kept as "
                      << trail.salvageKeptAs);
  Save();
}

void GameRMS::LoadPass(LoadTrail& trail) {
  Reset();
  vfs::FileData file;
  bool read = vfs::FileSystem::Instance().ReadDiskFile(savePath_, file);
  Verdict verdict = read ? Check(file) : Verdict::kMissing;
  // A save that is there but cannot be read is kept aside like a damaged one, never
  // recreated over.
  std::error_code ec;
  // A file that exists but cannot be read goes down the damaged path and is kept aside, not
  // replaced by a fresh save.
  if (!read && std::filesystem::exists(savePath_, ec)) verdict = Verdict::kDamaged;

  if (verdict == Verdict::kMissing) {
    // A missing save with a complete temp left by an interrupted Save is completed first.
    if (!trail.tempTried) {
      trail.tempTried = true;
      if (RollForwardTemp()) {
        LoadPass(trail);
        return;
      }
    }
    if (!trail.backupUsed && BackupsEnabled() && FileExists(GetBackupName())) {
      trail.backupUsed = true;
      VLOG(MSG_ERROR, "Savegame doesn't exist. Restoring the backup: " << GetBackupName());
      if (RenameFile(GetBackupName(), savePath_)) {
        LoadPass(trail);
        return;
      }
    }
    if (!trail.salvage.empty()) {
      Salvage(trail);
      return;
    }
    // The first start of every player: a fresh save folder is no fault.
    VLOG(MSG_WARNING, "Savegame doesn't exist. Recreating!: " << savePath_);
    // Marks the trail as starting a new save, then writes the fresh record to disk.
    trail.reset = true;
    ResetAndSave();
    return;
  }

  if (verdict == Verdict::kDamaged) {
    OnError(kErrorDamaged);
    VLOG(MSG_ERROR, "Invalid CRC32! Resetting savegame");
    // What reads of it is kept when no backup does better.
    const bool first = trail.salvage.empty() && read && MaySalvage(file);
    if (first) trail.salvage.assign(file.data, file.data + file.size);
    // The kept copy in trail.salvage survives Release.
    file.Release();
    const std::string kept = KeepDamaged(trail);
    if (first) trail.salvageKeptAs = kept;
    RestoreBackupOrReset(trail);
    return;
  }

  // The record is read before its magic and version are compared.
  ReadRMSRecord(file.data, *record_);
  file.position = kRMSRecordSize;
  if (record_->version == GetVersion() && record_->magic == GetMagic()) {
    loaded_ = true;
    resetNotes_.clear();
    if (!LoadGameData(file)) {
      // A sound checksum over blocks that do not read (a writer and a reader that disagree):
      // the file is as damaged as one with a wrong checksum, and the backup may be sound.
      // Without one, what reads of this file is kept.
      const bool first = trail.salvage.empty();
      // Kept even when MaySalvage would refuse: the magic and version matched here.
      if (first) trail.salvage.assign(file.data, file.data + file.size);
      file.Release();
      OnError(kErrorVersion);
      VLOG(MSG_ERROR, "The save file's blocks do not load");
      const std::string kept = KeepDamaged(trail);
      if (first) trail.salvageKeptAs = kept;
      RestoreBackupOrReset(trail);
    }
  } else {
    // Another release's file: never read, never written over, never moved onto the backup.
    // It is set aside whole and the backup is loaded when it is this version's and sound.
    const uint32_t version = record_->version;
    file.Release();
    // ReadRMSRecord filled the record with the foreign bytes, so it is reset again.
    Reset();
    OnError(kErrorVersion);
    VLOG(MSG_ERROR, "Unable to load RMS.. invalid version# or Magic#");
    KeepForeign(trail, version);
    RestoreBackupOrReset(trail);
  }
}

bool GameRMS::Save() {
  util::MemoryFile memory;
  // The memory file is sized up front for the record plus its initial spare capacity.
  if (!memory.Open("", util::FILE_WRITE | util::FILE_BINARY) ||
      !memory.Resize(kRMSRecordSize + util::MemoryFile::kInitialCapacity)) {
    OnError(kErrorWrite);
    ReportSaveFailure();
    return false;
  }
  std::vector<uint8_t> bytes(kRMSRecordSize);
  WriteRMSRecord(*record_, bytes.data());
  // Write errors are passed to OnError but the save goes on; the size check below decides.
  if (!memory.Write(bytes.data(), kRMSRecordSize)) OnError(kErrorWrite);
  if (!SaveGameData(memory)) OnError(kErrorWrite);
  uint32_t size = memory.GetSize();
  uint8_t* buffer = memory.GetBuffer();
  if (size >= kRMSRecordSize) {
    std::memset(buffer + kRMSChecksumOffset, 0, 4);
    uint32_t sum = HashBytes(buffer, size);
    // The hash is stored low byte first, like the file's other words, over a buffer whose checksum
    // bytes were zeroed as in Check.
    for (int i = 0; i < 4; ++i)
      buffer[kRMSChecksumOffset + i] = static_cast<uint8_t>(sum >> (8 * i));
  } else {
    // A file without a whole record could never load again: keep the previous save.
    OnError(kErrorWrite);
    ReportSaveFailure();
    return false;
  }

  // The new file is complete on the disk before the previous one is touched.
  bool opened = false;
  // opened tells a temp that could not be opened apart from one that failed while being written.
  if (!platform::WriteFileDurable(tempName_, buffer, size, &opened)) {
    VLOG(MSG_ERROR, "Unable to write " << tempName_);
    OnError(opened ? kErrorWrite : kErrorOpenTemp);
    platform::DeleteDiskFile(tempName_);
    ReportSaveFailure();
    return false;
  }
  memory.Close();
  // The old save becomes the backup before the temp replaces it. If that move fails, the temp is
  // deleted and the old save stays where it was.
  if (BackupsEnabled() && FileExists(savePath_) && !RenameFile(savePath_, GetBackupName())) {
    VLOG(MSG_ERROR, "Unable to move " << savePath_ << " to " << GetBackupName());
    OnError(kErrorWrite);
    platform::DeleteDiskFile(tempName_);
    ReportSaveFailure();
    return false;
  }
  if (!RenameFile(tempName_, savePath_)) {
    // The complete ".tmp" is put in place by the next load; until then the backup holds the
    // previous save.
    VLOG(MSG_ERROR, "Unable to move " << tempName_ << " to " << savePath_);
    OnError(kErrorWrite);
    ReportSaveFailure();
    return false;
  }
  return true;
}

void GameRMS::ReportSaveFailure() {
  // Shown once for each store object, whatever number of saves fail afterwards.
  if (saveFailureShown_) return;
  saveFailureShown_ = true;
  VLOG(MSG_ERROR, "The game could not be saved to " << savePath_);
  std::string caption = LocalText("SAVE_FAILED_HEADER", "Game Not Saved");
  std::string text = LocalText("SAVE_FAILED_MSG",
                               "Your progress could not be saved. The last saved game is kept "
                               "as it was. Check that the disk has free space and that this "
                               "folder can be written to:");
  text += "\n" + savePath_;
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

void GameRMS::OnError(int) {}

bool GameRMS::UsesProfileFullScreen() const {
  return false;
}

bool GameRMS::AddProfile(const std::string& name, const std::string& second,
                         const std::string& third) {
  RMSRecord& r = *record_;
  if (r.profileCount >= kRMSMaxProfiles) {
    VLOG(MSG_WARNING, "Unable to add a profile.. delete one first!");
    return false;
  }
  // A negative count is treated as zero, so the new profile goes to slot 0.
  int index = r.profileCount < 0 ? 0 : r.profileCount;
  r.currentProfile = index;
  RMSProfile& p = r.profiles[index];
  std::memset(&p, 0, sizeof p);
  // The slot is cleared and selected, then the subclass resets its data for it.
  ResetProfile(index);
  // The count is raised only after this check, so a rejected name leaves profileCount as it was.
  if (name.size() > static_cast<size_t>(kMaxText) || third.size() > static_cast<size_t>(kMaxText))
    return false;

  const std::string& cheat = cheatName_;
  // Any name beginning with the cheat name, in any letter case, sets the flag. An empty cheat name
  // turns this off.
  if (!cheat.empty() && name.size() >= cheat.size() &&
      util::EqualsNoCase(name.substr(0, cheat.size()), cheat)) {
    p.cheat = 1;
  }
  CopyText(p.name, name);
  CopyText(p.language, second);
  CopyText(p.location, third);
  VLOG(MSG_COMMENT, "Adding profile " << name << " [ " << second << "] to index " << index);
  r.profileCount = index + 1;
  return OnProfileAdded(index);
}

bool GameRMS::ValidateProfileName(const std::string& name) {
  int code = 0;
  if (name.empty()) {
    code = kErrorNameEmpty;
  } else if (name.size() >= static_cast<size_t>(kMaxText)) {
    // A 248-character name passes; 249 or more is refused here.
    code = kErrorNameLong;
  } else {
    // Example: "  \t" is made of blanks only and is refused.
    bool blank = true;
    for (char c : name) blank = blank && IsBlank(c);
    if (blank) {
      code = kErrorNameBlank;
    } else {
      for (int i = 0; i < record_->profileCount && i < kRMSMaxProfiles; ++i) {
        // Names are compared without letter case, so "ann" clashes with a stored "Ann".
        if (util::EqualsNoCase(FieldText(record_->profiles[i].name), name)) code = kErrorNameUsed;
      }
    }
  }
  if (code == 0) return true;
  OnError(code);
  return false;
}

bool GameRMS::ValidateProfileNameW(const std::u16string& name) {
  return ValidateProfileName(util::WideToUtf8(name));
}

bool GameRMS::OnProfileAdded(int) {
  return true;
}
void GameRMS::OnProfileSelected(int) {}
void GameRMS::ResetProfile(int) {}
// By default there are no blocks behind the record, so reading them always succeeds.
bool GameRMS::LoadGameData(vfs::FileData&) {
  return true;
}
bool GameRMS::SaveGameData(util::AbstractFile&) {
  return true;
}
void GameRMS::OnProfileDeleted(int) {}
void GameRMS::ClearProfiles() {}
uint32_t GameRMS::GetMagic() const {
  return kMagic;
}
uint32_t GameRMS::GetVersion() const {
  return kVersion;
}
// On by default: each Save moves the previous file onto GetBackupName.
bool GameRMS::BackupsEnabled() const {
  return true;
}

bool GameRMS::RenameFile(const std::string& from, const std::string& to) {
  return platform::MoveFileReplace(from, to);
}

bool GameRMS::FileExists(const std::string& path) {
  return util::FileIO::Exists(path);
}

std::string GameRMS::GetBackupName() const {
  // Example: "Saves/Game.RMS" has the backup "Saves/Game.RMS_".
  return savePath_ + "_";
}
float GameRMS::GetDefaultMusicVolume() const {
  return 100.0f;
}
float GameRMS::GetDefaultSoundVolume() const {
  return 100.0f;
}
