/*
 * Records what the program's audio output does, one frame at a time, so that checks can read it
 * afterwards. MixFrame is called once after each frame. It first runs NoteStarts, then renders
 * that frame's interleaved stereo samples from the null device. It then stores the frame's energy
 * and appends a mono copy of the samples. energy_ and starts_ gain one entry per frame. mono_ and
 * frameStarts_ are trimmed to about the last minute. LevelDb, StartsOf and StartedIn read back
 * over the last n entries, and ToneLevelDb reads the kept mono samples.
 */
#include "play/play_sound.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "audio/audio.h"
#include "platform/bass/bass.h"

namespace play {

void PlaySound::UseNullDevice() {
  platform::bass::UseNullDevice(true);
}

void PlaySound::MixFrame(size_t count) {
  // Interleaved left/right, hence 2 * count. It is zeroed so that a count of 0 still gives an
  // empty, silent frame.
  buffer_.assign(2 * count, 0.0f);
  // Before the mix: a sample shorter than a frame still reads as playing.
  NoteStarts();
  if (count > 0) platform::bass::RenderNull(buffer_.data(), count);
  FrameEnergy e;
  for (float v : buffer_) e.sumSquares += static_cast<double>(v) * v;
  e.values = buffer_.size();
  energy_.push_back(e);
  // A minute is kept: checks look at the last few seconds.
  constexpr size_t kKeptFrames = 64 * 60;
  // At 64 frames a second this is 3840 frames. Once that many are kept, the older half is dropped
  // in one step, so the kept frames range from 1921 to 3840. drop is the mono index where frame
  // 1920 starts. The remaining start offsets are moved down by it so they still index mono_.
  if (frameStarts_.size() >= kKeptFrames) {
    const size_t drop = frameStarts_[kKeptFrames / 2];
    mono_.erase(mono_.begin(), mono_.begin() + static_cast<std::ptrdiff_t>(drop));
    frameStarts_.erase(frameStarts_.begin(), frameStarts_.begin() + kKeptFrames / 2);
    for (size_t& start : frameStarts_) start -= drop;
  }
  // The frame's start is recorded before its samples are appended, so it points at the frame's
  // first mono sample.
  frameStarts_.push_back(mono_.size());
  for (size_t i = 0; i < count; ++i) mono_.push_back(0.5f * (buffer_[2 * i] + buffer_[2 * i + 1]));
}

// BASS_SampleGetChannels with a null buffer returns the channel count, and (DWORD)-1 means
// failure. A name such as "sfx/wrong_pick.ogg" is reduced to "wrong_pick". A channel counts as
// started only if it is playing now and was absent from the previous frame's set. Two new channels
// of one sample in the same frame add the name twice.
void PlaySound::NoteStarts() {
  std::vector<std::string> started;
  std::map<uint32_t, bool> playing;
  for (const auto& entry : audio::Audio::Instance().GetSamples()) {
    const audio::Sample* sample = entry.second.get();
    if (!sample || sample->handle == 0) continue;
    const DWORD count = BASS_SampleGetChannels(sample->handle, nullptr);
    if (count == 0 || count == static_cast<DWORD>(-1)) continue;
    std::vector<HCHANNEL> channels(count);
    BASS_SampleGetChannels(sample->handle, channels.data());
    std::string name = sample->fileName;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    for (HCHANNEL channel : channels) {
      if (BASS_ChannelIsActive(channel) != BASS_ACTIVE_PLAYING) continue;
      playing[channel] = true;
      if (!playing_.count(channel)) started.push_back(name);
    }
  }
  // Replacing the whole set drops channels that stopped, so a later replay on the same channel
  // counts as a new start.
  playing_ = std::move(playing);
  starts_.push_back(std::move(started));
}

long PlaySound::StartsOf(const std::string& sample, long frames) const {
  long n = 0;
  // frames is clamped to 0 or more, and to the number of frames recorded.
  const size_t kept = std::min(starts_.size(), static_cast<size_t>(std::max(frames, 0L)));
  for (size_t i = starts_.size() - kept; i < starts_.size(); ++i) {
    n += std::count(starts_[i].begin(), starts_[i].end(), sample);
  }
  return n;
}

std::vector<std::string> PlaySound::StartedIn(long frames) const {
  std::vector<std::string> names;
  const size_t kept = std::min(starts_.size(), static_cast<size_t>(std::max(frames, 0L)));
  for (size_t i = starts_.size() - kept; i < starts_.size(); ++i) {
    names.insert(names.end(), starts_[i].begin(), starts_[i].end());
  }
  return names;
}

double PlaySound::ToneLevelDb(long frames, double hz) const {
  if (frames <= 0 || frameStarts_.empty()) return kSilenceDb;
  // When frames exceeds the kept frames, the window starts at the oldest kept frame. It cannot
  // reach back past the last trim.
  const size_t first = frameStarts_.size() - std::min(frameStarts_.size(), static_cast<size_t>(frames));
  const size_t begin = frameStarts_[first];
  const size_t n = mono_.size() - begin;
  if (n == 0) return kSilenceDb;
  // Goertzel at that frequency, over a Hann window (leakage from the music's other tones
  // stays far below).
  const double pi = std::acos(-1.0);
  // Radians per sample. At 44,100 Hz a 441 Hz tone gives w = 2π/100.
  const double w = 2.0 * pi * hz / platform::bass::kOutputRate;
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0;
  double s2 = 0;
  double windowSum = 0;
  for (size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(n));
    windowSum += hann;
    const double s = mono_[begin + i] * hann + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The squared magnitude of the Goertzel bin, taken from its last two states.
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  if (power <= 0 || windowSum <= 0) return kSilenceDb;
  // The sine's amplitude, then its RMS.
  const double amplitude = 2.0 * std::sqrt(power) / windowSum;
  return std::max(kSilenceDb, 20.0 * std::log10(amplitude / std::sqrt(2.0)));
}

double PlaySound::LevelDb(long frames) const {
  double sum = 0;
  size_t values = 0;
  const size_t n = std::min(energy_.size(), static_cast<size_t>(std::max(frames, 0L)));
  for (size_t i = energy_.size() - n; i < energy_.size(); ++i) {
    sum += energy_[i].sumSquares;
    values += energy_[i].values;
  }
  if (values == 0 || sum <= 0) return kSilenceDb;
  // The mean square over every left and right value. A full-scale sine on both channels has a mean
  // square of 0.5, which is -3.01 dB. The result is clamped below at -120.
  return std::max(kSilenceDb, 10.0 * std::log10(sum / static_cast<double>(values)));
}

}  // namespace play
