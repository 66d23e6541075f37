// Tracker modules from any bytes: loaded and rendered for a while,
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
  const DWORD flags = (data[0] & 1) ? BASS_MUSIC_LOOP : 0;
  const HMUSIC music =
      BASS_MusicLoad(TRUE, data, 0, length, BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS | flags, 0);
  if (music != 0) {
    BASS_ChannelPlay(music, TRUE);
    Pull(music);
    BASS_ChannelFlags(music, 0, BASS_MUSIC_LOOP);
    BASS_ChannelPlay(music, TRUE);
    Pull(music);
    BASS_MusicFree(music);
  }
  if (platform::bass::LiveChannelCount() != 0) __builtin_trap();
  return 0;
}
