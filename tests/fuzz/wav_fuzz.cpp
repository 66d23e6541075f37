// WAV files (read by our own reader) from any bytes: loaded as a sample and as a stream,
// through the null device. What is accepted must play and end without fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bass/bass.h"

namespace {

void Pull(DWORD channel) {
  std::vector<float> out(2 * 4096);
  for (int i = 0; i < 32 && BASS_ChannelIsActive(channel) != BASS_ACTIVE_STOPPED; ++i) {
    platform::bass::RenderNull(out.data(), 4096);
  }
  for (float v : out) {
    if (!(v >= -1.0f && v <= 1.0f)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  static const bool started = [] {
    platform::bass::UseNullDevice(true);
    return BASS_Init(1, 44100, 0, nullptr, nullptr) != 0;
  }();
  if (!started) __builtin_trap();
  const auto length = static_cast<DWORD>(size);
  const HSAMPLE sample = BASS_SampleLoad(TRUE, data, 0, length, 2, 0);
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
  return 0;
}
