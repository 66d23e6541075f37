// The framework's sound configuration for the audio manager: the sound names of the bank
// file, and from the sound-map file which names are music, stings or loops and to which
// named sets of music and stings they belong.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/named_set.h"
#include "platform/luaplus/luaplus.h"

namespace hom {

class HOMSoundBank : public audio::SoundMap {
 public:
  struct SoundSet {
    std::string name;
    std::vector<std::string> stings;
    std::vector<std::string> music;
  };

  static constexpr const char* kDefaultSoundMap = "infos/soundmap.lua";

  explicit HOMSoundBank(const std::string& soundMapFile);
  // From Lua states that have run a bank file and a sound-map file already (either may be
  // none, or both the same state).
  HOMSoundBank(LuaPlus::LuaState* bankState, LuaPlus::LuaState* mapState);

  std::string GetMusicFolder() override { return "music/"; }
  int GetMusicCount() override { return static_cast<int>(music_.size()); }
  int GetStingCount() override { return static_cast<int>(stings_.size()); }
  int GetSoundCount() override { return static_cast<int>(sounds_.size()); }
  int GetLoopCount() override { return static_cast<int>(loops_.size()); }
  std::string GetMusicName(int index) override { return NameAt(music_, index); }
  std::string GetStingName(int index) override { return NameAt(stings_, index); }
  std::string GetSoundName(int index) override { return NameAt(sounds_, index); }
  std::string GetLoopName(int index) override { return NameAt(loops_, index); }
  void NextMusic(int& index) override { NextSetMusic(index); }
  int FindMusic(const std::string& name) override { return IndexIn(musicMap_, name); }
  int FindSting(const std::string& name) override { return IndexIn(stingMap_, name); }
  int FindSound(const std::string& name) override { return IndexIn(soundMap_, name); }
  int FindLoop(const std::string& name) override { return IndexIn(loopMap_, name); }

  // Starts the named set: a random sting, and a random track that starts at once only
  // when the set has no stings. Without force the current set is left alone.
  void PlaySet(const std::string& name, bool force);
  // Leaves any set, then plays the sting (when given) and makes the music the track.
  void PlayMusic(const std::string& music, const std::string& sting);
  // The next track of the current set, wrapping; the index is unchanged without a set.
  void NextSetMusic(int& index);

  const SoundSet* GetCurrentSet() const { return currentSet_; }
  const SoundSet* FindSet(const std::string& name) const { return sets_.Find(name); }

 private:
  struct Position {
    int index = 0;
  };
  using NameMap = num::NamedSet<Position*>;

  static std::string NameAt(const std::vector<std::string>& list, int index);
  static int IndexIn(const NameMap& map, const std::string& name);
  static void Append(std::vector<std::string>& list, NameMap& map, const std::string& name);
  static void LoadSoundBank(const std::string& path, std::vector<std::string>& list);
  void LoadSoundMap(const std::string& path, std::vector<std::string>& list);
  static void ReadSoundBank(LuaPlus::LuaState* state, std::vector<std::string>& list);
  void ReadSoundMap(LuaPlus::LuaState* state, std::vector<std::string>& list);

  std::vector<std::string> music_;
  std::vector<std::string> stings_;
  std::vector<std::string> sounds_;
  std::vector<std::string> loops_;
  NameMap musicMap_;
  NameMap stingMap_;
  NameMap soundMap_;
  NameMap loopMap_;
  num::NamedSet<SoundSet*> sets_;
  SoundSet* currentSet_ = nullptr;
  int setMusicPosition_ = 0;
};

}  // namespace hom
