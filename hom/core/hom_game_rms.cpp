/*
 * Extends the engine's save store with the framework's state: keywords (named integers held per
 * profile or shared), pending keywords that take effect only on commit, keyword listeners, and
 * profile hooks that reset the framework singletons. It also reads and writes the framework's
 * blocks in the save file. Loading walks the blocks in a fixed order: profiles, keywords,
 * minigames when types are registered, tutorial, achievements. A block that fails is reset, and
 * the following ones are searched for by their tag word, so one damaged block does not cost the
 * ones after it. Saving writes the same order and first tries it in memory.
 */
#include "hom/core/hom_game_rms.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/hook.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_deferred_room.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_keyword_data.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "platform/kernel/byte_reader.h"

namespace hom {

// Compared with kSaveLevelParanoid; at or above it, every keyword change saves at once.
int32_t SaveLevel = 1;

namespace {

// Places a damaged block's successor is tried at, at most.
constexpr int kMaxFindTries = 64;

Achievements* HomRmsAchievements() {
  return g_app ? g_app->GetAchievements() : nullptr;
}

void HomRmsResetChapters() {
  if (HOMSysOpt* options = HOMSysOpt::Instance()) {
    options->ResetChapters();
  } else {
    // Without the options object the chapters are not reset, and the missing connection is
    // reported instead.
    vantor::ReportNotConnected("HOMSysOpt");
  }
}

// The leading decimal integer of the text, kept within 32 bits; 0 when there is none.
int32_t HomRmsLeadingInt(const std::string& text) {
  errno = 0;
  // strtoll stops at the first character that is not a digit, so "12abc" gives 12 and "abc" gives
  // 0; the clamp brings very large values into 32 bits.
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Splits "name[value]" into its parts. Without a '[' after the first character, or with the last
// ']' before the '[', the whole text is the name and the value keeps its default. When setting, a
// leading '+' marks the value additive, so "gold[+3]" is additive 3. The value is at least 1, so
// "door[0]" and "door[x]" both give 1. When testing, the '+' stays in place, and strtoll still
// reads "+3" as 3.
KeywordExpression ParseKeywordExpression(const std::string& text, bool forSetting) {
  KeywordExpression e;
  const size_t open = text.find('[');
  const size_t close = text.rfind(']');
  if (open == std::string::npos || open < 1 || close == std::string::npos || close < open) {
    e.name = text;
    return e;
  }
  e.name = text.substr(0, open);
  std::string value = text.substr(open + 1, close - open - 1);
  if (forSetting && !value.empty() && value[0] == '+') {
    e.additive = true;
    value.erase(0, 1);
  }
  e.value = std::max<int32_t>(1, HomRmsLeadingInt(value));
  return e;
}

HOMGameRMS::HOMGameRMS() = default;

HOMGameRMS::~HOMGameRMS() {
  listeners_.clear();
  pending_.clear();
}

HOMGameRMS* HOMGameRMS::Instance() {
  // Null when the engine's store is absent or is not this class.
  return dynamic_cast<HOMGameRMS*>(GameRMS::Instance());
}

// ---- keywords

std::vector<std::string> HOMGameRMS::SplitKeywordList(const std::string& text) const {
  // With keyword lists off, the text is a single keyword even when it holds separators.
  if (!AllowKeywordLists())
    return text.empty() ? std::vector<std::string>() : std::vector<std::string>{text};
  // Any of , ; / & separates keywords, so "a,b/c" gives three expressions.
  return util::Tokenize(text, ",;/&", true);
}

const PendingKeyword* HOMGameRMS::FindPending(const std::string& name) const {
  // Compares the hashes of the names, the same way new names are matched when added.
  const uint32_t key = HashName(name, true);
  for (const auto& p : pending_) {
    if (HashName(p->name, true) == key) return p.get();
  }
  return nullptr;
}

void HOMGameRMS::SetKeyword(const std::string& expression, bool pending, uint32_t owner,
                            bool notify) {
  KeywordExpression e = ParseKeywordExpression(expression, true);
  const KeywordInfo* info = KeywordData::Instance().Find(e.name);
  // levelMark_ rises to the highest Level of any keyword set, pending or not; TestKeyword treats
  // keywords ranked above it as already true.
  if (info && info->Level > levelMark_) levelMark_ = info->Level;
  if (pending) {
    auto* p = const_cast<PendingKeyword*>(FindPending(e.name));
    if (!p) {
      pending_.push_back(std::make_unique<PendingKeyword>());
      p = pending_.back().get();
      p->name = e.name;
    }
    // An additive value adds to the pending one, so "key[+2]" on a pending 3 gives 5; otherwise
    // the new value replaces it. The owner always comes from the latest call.
    p->value = e.additive ? p->value + e.value : e.value;
    p->owner = owner;
  } else {
    // Progress belongs to the player: only a keyword listed as Global is shared by every
    // profile. Without a current profile there is no profile set to hold it.
    const bool global = info ? info->Global : keywords_.GetLocalSet() == nullptr;
    keywords_.SetValue(e.name, !global, e.value, e.additive);
  }
  // Listeners receive this single expression, bracket and all, not the whole list.
  if (notify) FireListeners(expression);
}

void HOMGameRMS::SetKeywords(const std::string& text, bool pending, uint32_t owner, bool notify) {
  for (const std::string& e : SplitKeywordList(text)) SetKeyword(e, pending, owner, notify);
  // Saves once after the whole list, not once per keyword.
  SaveIfParanoid();
}

bool HOMGameRMS::TestKeyword(const std::string& expression) {
  KeywordExpression e = ParseKeywordExpression(expression, false);
  const KeywordInfo* info = KeywordData::Instance().Find(e.name);
  // A keyword ranked above the level reached so far counts as met without a lookup. Example: with
  // a mark of 2, a keyword of Level 3 tests true; a keyword of Level 0 or below never takes this
  // path.
  if (info && info->Level > 0 && info->Level > levelMark_) return true;
  // A pending keyword hides the stored value, so a pending 1 answers false to "key[2]" even when 5
  // is stored.
  if (const PendingKeyword* p = FindPending(e.name)) return p->value >= e.value;
  return keywords_.TestAtLeast(e.name, e.value, true, true);
}

bool HOMGameRMS::TestKeywords(const std::string& text, bool any) {
  for (const std::string& e : SplitKeywordList(text)) {
    const bool result = TestKeyword(e);
    if (any && result) return true;
    if (!any && !result) return false;
  }
  // An empty list gives true when all must hold and false when any may. Otherwise the loop stops
  // at the first result that settles the answer.
  return !any;
}

int32_t HOMGameRMS::GetKeywordValue(const std::string& name) const {
  return keywords_.GetValue(name, true, true);
}

void HOMGameRMS::CommitKeywords(uint32_t owner) {
  // Copied: setting notifies listeners, which may change the pending set.
  std::vector<PendingKeyword> commit;
  for (const auto& p : pending_) {
    // Owner 0 commits every pending keyword.
    if (owner == 0 || p->owner == owner) commit.push_back(*p);
  }
  for (const PendingKeyword& p : commit) {
    // A value of 1 is written as the bare name and 2 or more as "name[value]", so SetKeywords
    // parses it back; a value of 0 or less is not written.
    if (p.value == 1) {
      SetKeywords(p.name, false, 0, true);
    } else if (p.value >= 2) {
      char value[32];
      std::snprintf(value, sizeof value, "[%i]", p.value);
      SetKeywords(p.name + value, false, 0, true);
    }
  }
  SaveIfParanoid();
}

void HOMGameRMS::DiscardKeywords(uint32_t owner, bool notify) {
  // With nothing pending there is nothing to recompute, notify or save.
  if (pending_.empty()) return;
  if (owner == 0) {
    pending_.clear();
  } else {
    for (const auto& p : pending_) {
      if (p->owner == owner) scratch_.push_back(p->name);
    }
    if (scratch_.empty()) return;
    std::erase_if(pending_,
                  [owner](const std::unique_ptr<PendingKeyword>& p) { return p->owner == owner; });
    scratch_.clear();
  }
  // Dropping pending keywords can lower the level mark, so it is rebuilt from 0.
  RecomputeKeywordLevel();
  if (notify) FireListeners("");
  SaveIfParanoid();
}

// The mark starts at 0 and can only rise. It rises first from pending keywords of Level 1 or more,
// then from each known keyword with a Level at or above the mark that passes TestKeywords.
// TestKeywords itself counts any keyword ranked above the current mark as met.
void HOMGameRMS::RecomputeKeywordLevel() {
  levelMark_ = 0;
  KeywordData& data = KeywordData::Instance();
  for (const auto& p : pending_) {
    const KeywordInfo* info = data.Find(p->name);
    if (info && info->Level >= 1 && info->Level > levelMark_) levelMark_ = info->Level;
  }
  for (const auto& info : data.GetAll()) {
    if (info->Level < 0 || info->Level < levelMark_) continue;
    if (TestKeywords(info->Name, false)) levelMark_ = info->Level;
  }
}

void HOMGameRMS::ClearPending() {
  pending_.clear();
  scratch_.clear();
}

void HOMGameRMS::AddListener(void* object, KeywordListener callback, uint32_t user, bool replace) {
  // Listeners are keyed by the object's address, so one object holds at most one listener; a
  // second add is ignored unless replace is set.
  const uint64_t key = reinterpret_cast<uintptr_t>(object);
  auto it = listeners_.find(key);
  if (it != listeners_.end() && !replace) return;
  listeners_[key] = Listener{callback, object, user};
}

void HOMGameRMS::RemoveListener(void* object) {
  listeners_.erase(reinterpret_cast<uintptr_t>(object));
}

void HOMGameRMS::FireListeners(const std::string& text) {
  // A listener may add or remove listeners while it is called.
  std::vector<Listener> calls;
  // A snapshot: a listener removed during the round is still called in this round, and one added
  // is not called until the next.
  for (const auto& kv : listeners_) calls.push_back(kv.second);
  for (const Listener& l : calls) {
    if (l.callback) l.callback(l.object, text, l.user);
  }
}

void HOMGameRMS::SaveIfParanoid() {
  if (SaveLevel >= kSaveLevelParanoid) Save();
}

// ---- profile hooks

bool HOMGameRMS::OnProfileAdded(int index) {
  // The new profile must already be current in the record; its name names the framework profile,
  // and an empty name refuses the add.
  const RMSProfile* slot = GetCurrentProfile();
  const std::string name = slot ? std::string(slot->name) : std::string();
  if (name.empty()) return false;
  auto* profile = new HOMProfile(name);
  HOMProfileData& data = HOMProfileData::Instance();
  // When SetProfile hands back a different object from the new one, the new one is deleted here;
  // otherwise the profile data holds it.
  if (data.SetProfile(profile, index) != profile) delete profile;
  data.SelectProfile(index);
  // Switching players drops the pending keywords, the level mark, the deferred room changes and
  // the chapter progress of the previous player.
  ClearPending();
  RecomputeKeywordLevel();
  HOMRoomChanges::Instance().Clear();
  HomRmsResetChapters();
  return true;
}

void HOMGameRMS::OnProfileSelected(int index) {
  HOMProfileData::Instance().SelectProfile(index);
  ClearPending();
  RecomputeKeywordLevel();
  HOMRoomChanges::Instance().Clear();
  HomRmsResetChapters();
}

void HOMGameRMS::ResetProfile(int index) {
  // An index outside the array leaves the record alone but still resets the other stores for that
  // index.
  if (index >= 0 && index < kRMSMaxProfiles) {
    RMSProfile& p = GetRecord().profiles[index];
    // The reserved entries go back to fixed start values, not to all zeros.
    for (RMSReservedEntry& e : p.reservedTable) e = RMSReservedEntry{0, 0, 10000};
    std::fill(std::begin(p.values), std::end(p.values), 0);
    std::fill(std::begin(p.reservedWords), std::end(p.reservedWords), 0u);
  }
  HOMProfileData::Instance().ResetProfile(index);
  keywords_.ClearProfile(index);
  if (Achievements* a = HomRmsAchievements()) a->ClearProfile(index);
  HOMMinigameSaveRegistry::Instance().RemoveProfile(index, false);
}

void HOMGameRMS::OnProfileDeleted(int index) {
  HOMProfileData::Instance().DeleteProfile(index);
  keywords_.DeleteProfile(index);
  if (Achievements* a = HomRmsAchievements()) a->DeleteProfile(index);
  HOMMinigameSaveRegistry::Instance().RemoveProfile(index, true);
}

void HOMGameRMS::ClearProfiles() {
  HOMProfileData::Instance().Clear();
  keywords_.ClearAll();
  if (Achievements* a = HomRmsAchievements()) a->ClearAll();
  HOMMinigameSaveRegistry::Instance().ClearAll();
  ClearPending();
  RecomputeKeywordLevel();
  HOMRoomChanges::Instance().Clear();
  HomRmsResetChapters();
}

// ---- blocks

bool HOMGameRMS::LoadAchievements(vfs::FileData& data) {
  // When there is a manager, it reads the block itself.
  if (Achievements* a = HomRmsAchievements()) return a->Load(data);
  // Without a manager the block is read through into scratch sets.
  uint32_t word = 0;
  // Without a manager the block is still read in full, so the position ends after it; every set is
  // read even after one fails, and any failure shows in the result.
  if (!ReadSaveU32(data, word) || word != kAchievementStart) return false;
  bool ok = true;
  for (int i = 0; i < kAchievementSets; ++i) {
    Keywords scratch;
    ok = scratch.Load(data) && ok;
  }
  return ReadSaveU32(data, word) && word == kAchievementEnd && ok;
}

bool HOMGameRMS::SaveAchievements(util::AbstractFile& file) {
  if (Achievements* a = HomRmsAchievements()) return a->Save(file);
  // Mirrors the fallback load: the start word, kAchievementSets empty sets, then the end word, so
  // the block's layout stays the same.
  if (!WriteSaveU32(file, kAchievementStart)) return false;
  for (int i = 0; i < kAchievementSets; ++i) {
    Keywords empty;
    if (!empty.Save(file)) return false;
  }
  return WriteSaveU32(file, kAchievementEnd);
}

std::string HOMGameRMS::ProfileName(int index) const {
  const RMSRecord& r = GetRecord();
  if (index < 0 || index >= kRMSMaxProfiles) return std::string();
  // Stops at the first NUL within kRMSTextSize - 1 bytes, so a name that fills its field without a
  // terminator is cut rather than read past.
  return std::string(r.profiles[index].name, strnlen(r.profiles[index].name, kRMSTextSize - 1));
}

int HOMGameRMS::LiveProfiles() const {
  // The stored count is clamped, so a damaged record cannot make loops run past the profile array.
  return std::clamp(GetRecord().profileCount, 0, kRMSMaxProfiles);
}

void HOMGameRMS::ListBlocks(std::vector<SaveBlock>& blocks) {
  // Maps a loader's true or false onto read or lost; these blocks have no partial outcome.
  auto whole = [](bool read) { return read ? BlockRead::kRead : BlockRead::kLost; };
  SaveBlock profiles;
  profiles.tag = HOMProfileData::kMagic;
  profiles.failure = "Error loading HOMProfileData!";
  // Each block has a tag to search by, a load that answers read, partly read or lost, and a reset
  // that puts defaults in place and notes what the player lost.
  profiles.load = [this](vfs::FileData& data) { return LoadProfileBlock(data); };
  profiles.reset = [this] {
    // Every profile of the record gets fresh framework data under its name.
    HOMProfileData& pd = HOMProfileData::Instance();
    pd.Clear();
    for (int i = 0; i < LiveProfiles(); ++i) {
      auto* profile = new HOMProfile(ProfileName(i));
      if (pd.SetProfile(profile, -1) != profile) delete profile;
      NoteReset("the rooms and inventory of " + ProfileName(i));
    }
    HOMRoomChanges::Instance().Clear();
  };
  blocks.push_back(std::move(profiles));

  SaveBlock keywords;
  keywords.tag = Keywords::kStartTag;
  keywords.failure = "Error loading Keywords!";
  keywords.load = [this](vfs::FileData& data) {
    std::vector<int> lost;
    // LoadMending lists the keyword sets it could not read; set 0 is the shared set and set n
    // belongs to profile n-1.
    if (!keywords_.LoadMending(data, &lost)) return BlockRead::kLost;
    for (int set : lost) {
      NoteReset(set == 0 ? std::string("the story progress shared by every player")
                         : "the story progress of " + ProfileName(set - 1));
    }
    return BlockRead::kRead;
  };
  keywords.reset = [this] {
    keywords_.ClearAll();
    NoteReset("the story progress of every player");
  };
  blocks.push_back(std::move(keywords));

  SaveBlock minigames;
  minigames.tag = HOMMinigameSaveRegistry::kStartWord;
  minigames.failure = "Error loading Minigame Data!";
  // When no minigame types are registered, the minigame block is skipped on load.
  minigames.present = [] { return HOMMinigameSaveRegistry::Instance().HasTypes(); };
  minigames.load = [whole](vfs::FileData& data) {
    return whole(HOMMinigameSaveRegistry::Instance().Read(data));
  };
  minigames.reset = [this] {
    HOMMinigameSaveRegistry::Instance().ClearAll();
    NoteReset("the minigames in progress");
  };
  blocks.push_back(std::move(minigames));

  SaveBlock tutorial;
  tutorial.tag = kTutorialSaveStartWord;
  tutorial.failure = "Error loading Tutorial Data!";
  tutorial.load = [whole](vfs::FileData& data) {
    return whole(ReadTutorialData(HOMTutorialSave(), data));
  };
  tutorial.reset = [this] {
    HOMTutorialSave().clear();
    NoteReset("the tutorial");
  };
  blocks.push_back(std::move(tutorial));

  SaveBlock achievements;
  achievements.tag = kAchievementStart;
  achievements.failure = "Error loading Achievements!";
  achievements.load = [this, whole](vfs::FileData& data) {
    return whole(LoadAchievements(data));
  };
  achievements.reset = [this] {
    if (Achievements* a = HomRmsAchievements()) a->ClearAll();
    NoteReset("the trophies");
  };
  blocks.push_back(std::move(achievements));
}

HOMGameRMS::BlockRead HOMGameRMS::LoadProfileBlock(vfs::FileData& data) {
  // Records where the block began, so the fallback recovery can start over from there.
  const uint32_t start = data.position;
  HOMProfileData& pd = HOMProfileData::Instance();
  // The ordinary read is tried first; only when it fails are the profiles recovered one by one.
  if (pd.Load(data)) return BlockRead::kRead;
  // The profiles follow a word and a count; the record says which there are. Each is read
  // where the one before it ended, or else found again by its stored name.
  if (start > data.size || data.size - start < 8) return BlockRead::kLost;
  pd.Clear();
  // Skips the word and the count that come before the profiles.
  uint32_t at = start + 8;
  bool placed = true;
  bool anyRead = false;
  for (int i = 0; i < LiveProfiles(); ++i) {
    const std::string name = ProfileName(i);
    std::unique_ptr<HOMProfile> read;
    // While the previous read ended in the right place, the next profile is read straight after
    // it.
    if (placed) {
      data.position = at;
      read = HOMProfileData::ReadProfile(data);
      if (!read) placed = false;
    }
    if (!read && !name.empty()) {
      // The name is laid out as a zero-padded field of kSaveTextBytes, and the search matches the
      // whole field, so a name that is a prefix of another name does not match.
      char field[kSaveTextBytes] = {};
      std::memcpy(field, name.data(), std::min<size_t>(name.size(), kSaveTextBytes - 1));
      const uint8_t* end = data.data + data.size;
      // The search begins one byte past the spot where the failed read began, so that spot is not
      // tried again.
      const uint8_t* from = data.data + std::min<uint32_t>(at + 1, data.size);
      // Each hit that does not parse moves the search one byte on, for at most kMaxFindTries hits.
      for (int tries = 0; !read && tries < kMaxFindTries; ++tries) {
        const uint8_t* hit = std::search(from, end, field, field + kSaveTextBytes);
        if (hit == end) break;
        data.position = static_cast<uint32_t>(hit - data.data);
        read = HOMProfileData::ReadProfile(data);
        from = hit + 1;
      }
    }
    if (read) {
      // A profile that was found becomes the new reading point, so the next profile is read where
      // this one ended.
      at = data.position;
      placed = true;
      anyRead = true;
      HOMProfile* held = read.release();
      if (pd.SetProfile(held, -1) != held) delete held;
    } else {
      // A profile that cannot be read is replaced by an empty one under the record's name, so
      // profile places keep lining up with the record.
      auto* fresh = new HOMProfile(name);
      if (pd.SetProfile(fresh, -1) != fresh) delete fresh;
      NoteReset("the rooms and inventory of " + name);
    }
  }
  data.position = at;
  // kRead whenever the last profile was read, even when an earlier profile was replaced; those
  // replacements still show in the reset notes. Otherwise kPartly if anything was read, or kLost
  // if nothing was.
  if (placed) return BlockRead::kRead;
  return anyRead ? BlockRead::kPartly : BlockRead::kLost;
}

bool HOMGameRMS::FindBlock(vfs::FileData& data, const SaveBlock& block, uint32_t from,
                           BlockRead* how) {
  uint8_t word[4];
  // The tag is searched for as its four little-endian bytes.
  platform::byte_detail::StoreLE(word, 4, block.tag);
  const uint8_t* end = data.data + data.size;
  const uint8_t* at = data.data + std::min(from, data.size);
  // A save holds each word a few times at most; a file made of them is not worth the time.
  for (int tries = 0; tries < kMaxFindTries; ++tries) {
    const uint8_t* hit = std::search(at, end, word, word + 4);
    if (hit == end) return false;
    data.position = static_cast<uint32_t>(hit - data.data);
    *how = block.load(data);
    if (*how != BlockRead::kLost) return true;
    at = hit + 1;
  }
  return false;
}

// Reads each block where the previous one ended while that position can be trusted. After a
// failure, the following blocks are searched for by tag, starting just past the failed start. A
// block that cannot be found is reset; a block read in part keeps what it read. Returns true only
// when nothing failed and no block noted a reset.
bool HOMGameRMS::LoadGameData(vfs::FileData& data) {
  std::vector<SaveBlock> blocks;
  ListBlocks(blocks);
  // Resets noted during this load are told apart from earlier ones by the count.
  const size_t notesBefore = GetResetNotes().size();
  bool failed = false;
  bool placed = true;  // the position is where the next block starts
  uint32_t searchFrom = data.position;
  for (const SaveBlock& block : blocks) {
    if (block.present && !block.present()) continue;
    const uint32_t start = data.position;
    BlockRead how = BlockRead::kLost;
    bool found = false;
    if (placed) {
      how = block.load(data);
      found = how != BlockRead::kLost;
      // Later searches begin just past where this block was expected.
      if (!found) searchFrom = start + 1;
    } else if (data.data) {
      found = FindBlock(data, block, searchFrom, &how);
    }
    if (!found) {
      VLOG(MSG_ERROR, block.failure);
      block.reset();
      failed = true;
      placed = false;
      // Goes back to the search point, so the next block's search starts there and not where the
      // failed load stopped.
      data.position = searchFrom;
      continue;
    }
    if (how == BlockRead::kPartly) {
      VLOG(MSG_ERROR, block.failure);
      failed = true;
      placed = false;
      // After a partial read, the next block is searched for from just past where this one
      // stopped.
      searchFrom = data.position + 1;
    } else {
      placed = true;
    }
  }
  // With the position no longer trusted, the rest of the file is counted as used.
  if (!placed) data.position = data.size;
  // Whatever the outcome, the framework's profile selection follows the record's current profile.
  HOMProfileData::Instance().SelectProfile(GetRecord().currentProfile);
  if (!failed && GetResetNotes().size() == notesBefore) return true;
  // The engine's loader keeps the file aside and loads the backup, or keeps what read.
  ClearPending();
  RecomputeKeywordLevel();
  return false;
}

bool HOMGameRMS::SaveGameData(util::AbstractFile& file) {
  // Writes the blocks in the order ListBlocks reads them; the first failure stops the write.
  if (!HOMProfileData::Instance().Save(file)) {
    VLOG(MSG_ERROR, "Error saving HOMProfileData!");
    return false;
  }
  if (!keywords_.Save(file)) {
    VLOG(MSG_ERROR, "Error saving Keywords!");
    return false;
  }
  if (!HOMMinigameSaveRegistry::Instance().Write(file)) {
    VLOG(MSG_ERROR, "Error saving Minigame Data!");
    return false;
  }
  if (!WriteTutorialData(HOMTutorialSave(), file)) {
    VLOG(MSG_ERROR, "Error saving Tutorial Data!");
    return false;
  }
  if (!SaveAchievements(file)) {
    VLOG(MSG_ERROR, "Error saving Achievements!");
    return false;
  }
  return true;
}

bool HOMGameRMS::Save() {
  // The engine's writer would write a file whose blocks stop short; such a file could not
  // load, so the previous one stays.
  util::MemoryFile probe;
  // The framework blocks are written to memory first; only if they all succeed does the engine
  // write the real file.
  if (!probe.Open("", util::FILE_WRITE | util::FILE_BINARY) || !SaveGameData(probe)) {
    VLOG(MSG_ERROR, "Save not written: the framework blocks failed; keeping the previous file");
    OnError(kErrorWrite);
    ReportSaveFailure();
    return false;
  }
  return GameRMS::Save();
}

void HOMGameRMS::DebugDump() {
  const RMSRecord& r = GetRecord();
  VLOG(MSG_COMMENT, "RMS INFO :");
  VLOG(MSG_COMMENT, "----------");
  VLOG(MSG_COMMENT, "    Current Profile Idx : " << r.currentProfile);
  // The name and difficulty are logged only for an index within the array.
  if (r.currentProfile >= 0 && r.currentProfile < kRMSMaxProfiles) {
    VLOG(MSG_COMMENT, "    Current Profile     : " << r.profiles[r.currentProfile].name);
    VLOG(MSG_COMMENT, "    Game Difficulty     : " << GetGameDifficulty());
  }
  if (HOMProfile* p = HOMProfileData::Instance().GetCurrent()) {
    for (int i = 0; i < p->GetSubgameCount(); ++i) {
      HOMSubgame* s = p->GetSubgame(i);
      VLOG(MSG_COMMENT, "    SubGame\t\t\t : " << s->GetName());
      VLOG(MSG_COMMENT, "    Current Room        : " << s->currentRoom);
      VLOG(MSG_COMMENT, "    Prev Room           : " << s->previousRoom);
    }
    HOMSubgame* current = p->GetCurrentSubgame();
    if (current && current->GetInventory()) {
      HOMInventory* inv = current->GetInventory();
      VLOG(MSG_COMMENT, "    Inventory Items     : ");
      for (int i = 0; i < inv->GetEntryCount(); ++i) {
        const HOMInventoryEntry* e = inv->GetEntry(i);
        // An entry without a record prints an empty name.
        const InventoryItemTraits traits = GetInventoryItemTraits(e->record);
        VLOG(MSG_COMMENT, "        " << (i + 1) << ") "
                                     << (e->record ? e->record->GetName() : std::string()) << "    "
                                     << e->quantity << "/" << traits.maxQuantity << "    (Uses: "
                                     << e->uses << "/" << traits.reuseQuantity << ")");
      }
    }
  }
  keywords_.Dump();
}

bool HintsOfferedUnasked() {
  const GameRMS* rms = GameRMS::Instance();
  // Also true when there is no store or it has not loaded yet, so hints are offered before any
  // record is read.
  return !rms || !rms->IsLoaded() || rms->GetRecord().hints != 0;
}

}  // namespace hom
