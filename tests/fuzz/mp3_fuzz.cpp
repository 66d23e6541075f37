// MP3 files from any bytes: loaded as a sample and as a stream,
// through the null device. What is accepted must play and end without fault.
#include "fuzz/fuzz_target.h"

#include "fuzz/audio_fuzz.h"

namespace mp3_fuzz {

VANTOR_FUZZ_TARGET(mp3_fuzz)(const uint8_t* data, size_t size) {
  audio_fuzz::PlaySampleAndStream(data, size);
  return 0;
}

}  // namespace mp3_fuzz
