// WAV files (read by our own reader) from any bytes: loaded as a sample and as a stream,
// through the null device. What is accepted must play and end without fault.
#include "fuzz/fuzz_target.h"

#include "fuzz/audio_fuzz.h"

namespace wav_fuzz {

VANTOR_FUZZ_TARGET(wav_fuzz)(const uint8_t* data, size_t size) {
  audio_fuzz::PlaySampleAndStream(data, size);
  return 0;
}

}  // namespace wav_fuzz
