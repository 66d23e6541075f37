/*
 * Builds the audio manager's name tables from two Lua files: the SoundBank table supplies a
 * working list of sound names, and the SoundMap table files each named entry under music, stings
 * or loops. Each category is a list paired with a name map from name to list index, so the
 * Get*Name and Find* overrides are inverses. Loops are moved out of the working list, and whatever
 * remains becomes the plain sounds only at the end of ReadSoundMap, so the bank must be read
 * before the map. SoundMap entries also fill named sets, which PlaySet, PlayMusic and NextSetMusic
 * use through currentSet_ and setMusicPosition_.
 */
#include "hom/core/hom_sound_bank.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/log.h"
#include "core/string_util.h"
#include "script/script_runtime.h"

namespace hom {

namespace {

// The set names of a sound-map entry: split at ',', '/', ';' or '|', trimmed of spaces and
// tabs, empty pieces dropped.
std::vector<std::string> SplitSetNames(const std::string& text) {
  // Example: " a, b//c " gives "a", "b" and "c"; the empty piece between the two slashes is
  // dropped.
  std::vector<std::string> names;
  std::string piece;
  auto flush = [&] {
    const size_t first = piece.find_first_not_of(" \t");
    if (first != std::string::npos) {
      const size_t last = piece.find_last_not_of(" \t");
      names.push_back(piece.substr(first, last - first + 1));
    }
    piece.clear();
  };
  for (char c : text) {
    if (c == ',' || c == '/' || c == ';' || c == '|') {
      flush();
    } else {
      piece += c;
    }
  }
  // Flushes the text after the last separator, which no separator triggers.
  flush();
  return names;
}

}  // namespace

HOMSoundBank::HOMSoundBank(const std::string& soundMapFile) {
  std::vector<std::string> files;
  LoadSoundBank(GetSoundFolder() + GetBankFile(), files);
  // The bank's name list is handed on so the map can take its loops out of it and file the rest as
  // sounds.
  LoadSoundMap(soundMapFile, files);
}

HOMSoundBank::HOMSoundBank(LuaPlus::LuaState* bankState, LuaPlus::LuaState* mapState) {
  std::vector<std::string> files;
  if (bankState) ReadSoundBank(bankState, files);
  // The sounds_ list is filled only at the end of ReadSoundMap, so without a map state the bank
  // names are not kept.
  if (mapState) ReadSoundMap(mapState, files);
}

std::string HOMSoundBank::NameAt(const std::vector<std::string>& list, int index) {
  // An index outside the list gives an empty name instead of reading out of range.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

int HOMSoundBank::IndexIn(const NameMap& map, const std::string& name) {
  const Position* found = map.Find(name);
  // A name not in the map gives 0.
  return found ? found->index : 0;
}

void HOMSoundBank::Append(std::vector<std::string>& list, NameMap& map,
                          const std::string& name) {
  auto position = std::make_unique<Position>();
  // The index is taken before the push, so it is the position the name lands at.
  position->index = static_cast<int>(list.size());
  list.push_back(name);
  map.Add(name, std::move(position));
}

void HOMSoundBank::LoadSoundBank(const std::string& path, std::vector<std::string>& list) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load script " << path << "!");
    LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadSoundBank(state, list);
  LuaPlus::LuaState::Destroy(state);
}

void HOMSoundBank::ReadSoundBank(LuaPlus::LuaState* state, std::vector<std::string>& list) {
  LuaPlus::LuaObject bank = script::GetGlobal(state, "SoundBank");
  if (bank.IsTable()) {
    const int n = bank.GetTableCount();
    for (int i = 1; i <= n; ++i) {
      LuaPlus::LuaObject entry = bank.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const std::string name = script::ReadString(entry, "Name", "");
      // Entries that are not tables or have no Name are skipped; names keep the table's order.
      if (!name.empty()) list.push_back(name);
    }
  }
}

void HOMSoundBank::LoadSoundMap(const std::string& path, std::vector<std::string>& list) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load script " << path << "!");
    LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadSoundMap(state, list);
  LuaPlus::LuaState::Destroy(state);
}

void HOMSoundBank::ReadSoundMap(LuaPlus::LuaState* state, std::vector<std::string>& list) {
  LuaPlus::LuaObject map = script::GetGlobal(state, "SoundMap");
  if (map.IsTable()) {
    const int n = map.GetTableCount();
    for (int i = 1; i <= n; ++i) {
      LuaPlus::LuaObject entry = map.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const std::string name = script::ReadString(entry, "Name", "");
      if (name.empty()) continue;
      const std::string type = script::ReadString(entry, "Type", "");
      const std::string setText = script::ReadString(entry, "Set", "");
      // Only stings go to a set's stings; music, loops and unknown types are all filed as set
      // music below.
      const bool isSting = util::EqualsNoCase(type, "sting");
      if (util::EqualsNoCase(type, "music")) {
        Append(music_, musicMap_, name);
      } else if (isSting) {
        Append(stings_, stingMap_, name);
      } else if (util::EqualsNoCase(type, "loop")) {
        // A loop must already be in the bank list; only its first occurrence is moved, so it is
        // not also filed as a plain sound at the end.
        auto it = std::find(list.begin(), list.end(), name);
        if (it != list.end()) {
          list.erase(it);
          Append(loops_, loopMap_, name);
        } else {
          VLOG(MSG_WARNING, "Loop sound " << name << " does not exist in SoundBank!!!");
        }
      } else {
        VLOG(MSG_WARNING, "Unknown type " << type << " for sound " << name << " !!!");
      }
      for (const std::string& setName : SplitSetNames(setText)) {
        // Sets are created on first mention and keep the order in which names name them.
        SoundSet* set = sets_.Find(setName);
        if (!set) {
          auto made = std::make_unique<SoundSet>();
          made->name = setName;
          set = made.get();
          sets_.Add(setName, std::move(made));
        }
        (isSting ? set->stings : set->music).push_back(name);
      }
    }
  }
  // This runs even when SoundMap is missing, so bank names that are not loops still become sounds.
  for (const std::string& name : list) Append(sounds_, soundMap_, name);
}

void HOMSoundBank::PlaySet(const std::string& name, bool force) {
  SoundSet* set = name.empty() ? nullptr : sets_.Find(name);
  // Without force, asking for the set that is already current does nothing; an empty or unknown
  // name clears the current set.
  if (!force && set == currentSet_) return;
  currentSet_ = set;
  setMusicPosition_ = 0;
  if (!set) return;
  audio::AudioManager& manager = audio::AudioManager::Instance();
  if (!set->stings.empty()) {
    // The sting plays as music while the chosen track is queued; the track starts at once only
    // when the set has no stings.
    manager.PlayMusic(set->stings[std::rand() % set->stings.size()]);
  }
  if (!set->music.empty()) {
    setMusicPosition_ = static_cast<int>(std::rand() % set->music.size());
    manager.SetMusicTrack(set->music[setMusicPosition_], set->stings.empty());
  }
}

void HOMSoundBank::PlayMusic(const std::string& music, const std::string& sting) {
  audio::AudioManager& manager = audio::AudioManager::Instance();
  if (music.empty()) {
    if (!sting.empty()) manager.PlayMusic(sting);
    return;
  }
  // Forcing the empty set clears currentSet_, so NextSetMusic stops cycling a set.
  if (currentSet_) PlaySet("", true);
  if (sting.empty()) {
    // Without a sting, a track that is already current is not restarted.
    if (FindMusic(music) == manager.GetCurrentMusic()) return;
  } else {
    manager.PlayMusic(sting);
  }
  manager.SetMusicTrack(music, sting.empty());
}

void HOMSoundBank::NextSetMusic(int& index) {
  if (!currentSet_ || currentSet_->music.empty()) return;
  // Example: with 3 tracks and position 2, the next position is 0.
  setMusicPosition_ = (setMusicPosition_ + 1) % static_cast<int>(currentSet_->music.size());
  index = FindMusic(currentSet_->music[setMusicPosition_]);
}

}  // namespace hom
