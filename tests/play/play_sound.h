// What the play runner hears: the program's sound goes to the audio layer's null device, and
// the runner mixes each frame's share of the output (44,100 Hz over 64 frames a second) after
// the frame, so a run hears the same thing every time. Steps measure the level of the last
// frames (RMS in dB of full scale, both channels), or of one tone in them (a short sound's own
// pitch stands out of music that is louder than it as a whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace play {

// The quietest level a measurement reports: digital silence.
constexpr double kSilenceDb = -120.0;

class PlaySound {
 public:
  // Before the program opens its audio: output to the null device.
  static void UseNullDevice();
  // After each frame: mixes the output of that frame, so many samples (44,100 a second).
  void MixFrame(size_t samples);
  // The level over the last n frames mixed; kSilenceDb for silence or none.
  double LevelDb(long frames) const;
  // The level of the tone of that frequency over the last n frames (the RMS of its sine, both
  // channels mixed); kSilenceDb for none.
  double ToneLevelDb(long frames, double hz) const;
  long FramesMixed() const { return static_cast<long>(energy_.size()); }
  // How many times the audio layer started the sample of that name (its file name without
  // folder and extension, "wrong_pick") over the last n frames mixed.
  long StartsOf(const std::string& sample, long frames) const;
  // The samples started over the last frames, each start once, in order.
  std::vector<std::string> StartedIn(long frames) const;

 private:
  struct FrameEnergy {
    double sumSquares = 0;
    size_t values = 0;
  };
  std::vector<FrameEnergy> energy_;
  std::vector<float> mono_;          // the last minute of output, both channels mixed
  std::vector<size_t> frameStarts_;  // where each kept frame starts in mono_
  std::vector<float> buffer_;
  // The samples started in each frame mixed (by name), and the sample channels that were
  // playing when the last frame was mixed: a channel playing now that was not then started.
  std::vector<std::vector<std::string>> starts_;
  std::map<uint32_t, bool> playing_;
  void NoteStarts();
};

}  // namespace play
