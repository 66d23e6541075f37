// Shared by the audio-reader fuzz targets: the bytes go through the mixer's null device as
// a sample and as a stream; whatever is accepted must play and end without fault and leave
// no channel behind. Each target has its own seeds, so each reader gets its own corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bass/bass.h"

namespace audio_fuzz {

inline void Pull(DWORD channel) {
  std::vector<float> out(2 * 4096);
  for (int i = 0; i < 32 && BASS_ChannelIsActive(channel) != BASS_ACTIVE_STOPPED; ++i) {
    platform::bass::RenderNull(out.data(), 4096);
  }
  for (float v : out) {
    if (!(v >= -1.0f && v <= 1.0f)) __builtin_trap();
  }
}

// Starts the null device once; false for input the targets do not try.
inline bool Start(size_t size) {
  if (size == 0 || size > (1u << 20)) return false;
  static const bool started = [] {
    platform::bass::UseNullDevice(true);
    return BASS_Init(1, 44100, 0, nullptr, nullptr) != 0;
  }();
  if (!started) __builtin_trap();
  return true;
}

inline void PlaySampleAndStream(const uint8_t* data, size_t size) {
  if (!Start(size)) return;
  const HSAMPLE sample = BASS_SampleLoad(TRUE, data, 0, static_cast<DWORD>(size), 2, 0);
  if (sample != 0) {
    BASS_SAMPLE info;
    if (!BASS_SampleGetInfo(sample, &info) || info.length == 0) __builtin_trap();
    const HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
    BASS_ChannelSetAttribute(channel, BASS_ATTRIB_FREQ, 100000);
    BASS_ChannelPlay(channel, TRUE);
    Pull(channel);
    BASS_SampleFree(sample);
  }
  const HSTREAM stream = BASS_StreamCreateFile(TRUE, data, 0, size, 0);
  if (stream != 0) {
    BASS_ChannelPlay(stream, FALSE);
    Pull(stream);
    BASS_StreamFree(stream);
  }
  if (platform::bass::LiveChannelCount() != 0) __builtin_trap();
}

}  // namespace audio_fuzz
