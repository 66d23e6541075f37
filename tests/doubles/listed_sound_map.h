// A sound map over lists the test gives (no files behind them): enough for the audio
// manager to find music, stings, sounds and loops by name.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_manager.h"

namespace audio {

class ListedSoundMap : public SoundMap {
 public:
  std::vector<std::string> music, stings, sounds, loops;

  // No bank file to load.
  std::string GetSoundFolder() override { return ""; }
  std::string GetBankFile() override { return ""; }

  int GetMusicCount() override { return static_cast<int>(music.size()); }
  int GetStingCount() override { return static_cast<int>(stings.size()); }
  int GetSoundCount() override { return static_cast<int>(sounds.size()); }
  int GetLoopCount() override { return static_cast<int>(loops.size()); }
  std::string GetMusicName(int i) override { return At(music, i); }
  std::string GetStingName(int i) override { return At(stings, i); }
  std::string GetSoundName(int i) override { return At(sounds, i); }
  std::string GetLoopName(int i) override { return At(loops, i); }

 private:
  static std::string At(const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : "";
  }
};

}  // namespace audio
