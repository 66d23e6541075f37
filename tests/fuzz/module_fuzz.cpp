// Tracker modules from any bytes: loaded and rendered for a while,
// through the null device. What is accepted must play and end without fault.
#include "fuzz/fuzz_target.h"

#include "fuzz/audio_fuzz.h"

namespace module_fuzz {

VANTOR_FUZZ_TARGET(module_fuzz)(const uint8_t* data, size_t size) {
  if (!audio_fuzz::Start(size)) return 0;
  const auto length = static_cast<DWORD>(size);
  const DWORD flags = (data[0] & 1) ? BASS_MUSIC_LOOP : 0;
  const HMUSIC music =
      BASS_MusicLoad(TRUE, data, 0, length, BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS | flags, 0);
  if (music != 0) {
    BASS_ChannelPlay(music, TRUE);
    audio_fuzz::Pull(music);
    BASS_ChannelFlags(music, 0, BASS_MUSIC_LOOP);
    BASS_ChannelPlay(music, TRUE);
    audio_fuzz::Pull(music);
    BASS_MusicFree(music);
  }
  if (platform::bass::LiveChannelCount() != 0) __builtin_trap();
  return 0;
}

}  // namespace module_fuzz
