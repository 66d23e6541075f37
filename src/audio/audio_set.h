// The sound bank: named sounds, each with one or more variants (sample files), read from
// the Lua table SoundBank. Playing a name plays one variant at random at its own volume,
// with an optional random pitch.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "core/random_gen.h"

namespace audio {

class Audio;

// One bank name and its variants, in file order; never empty.
class AudioSubset {
 public:
  struct Entry {
    std::string file;       // as written in the bank file
    uint32_t sampleId = 0;  // 0 until loaded
    float soundBias = 1.0f;
    float pitchRand = 0.0f;
    float pitchRandMin = 0.0f;
    float pitchRandMax = 0.0f;
    uint32_t length = 0;  // bytes, when preloaded
    bool broken = false;  // its file failed at play time
  };

  explicit AudioSubset(std::string name) : name(std::move(name)) {}

  std::string name;
  std::vector<Entry> entries;
};

class AudioSet : public num::NamedSet<AudioSubset*> {
 public:
  static constexpr float kMinBias = 0.1f;
  static constexpr float kMaxBias = 1.0f;
  // Play's answer for a name the bank does not know or a variant marked broken.
  static constexpr uint32_t kNotInBank = 0xFFFFFFFFu;

  // The audio object the entries load and play through.
  explicit AudioSet(Audio& owner) : num::NamedSet<AudioSubset*>(true), owner_(owner) {}

  void Load(const std::string& path, bool preload);
  // The channel; kNotInBank; 0 when nothing could be played.
  uint32_t Play(const std::string& name);
  void GetTotals(uint32_t& count, uint32_t& bytes) const;

  // The pitch factor of a PitchRand spread: the natural pitch plus a draw in
  // [-spread, +spread].
  static float SpreadPitch(float draw) { return 1.0f + draw; }

  // The variant and pitch draws come from the bank's own generator, seeded from the time:
  // how often sounds play depends on the sound device's pace, and drawing them from the
  // game's shared generators would make every later game draw depend on it too.

 private:
  Audio& owner_;
  std::mutex randomLock_;  // a loading thread may play a sound
  RandomGen random_;
};

}  // namespace audio
