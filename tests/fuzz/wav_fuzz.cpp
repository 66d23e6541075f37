// WAV files (read by our own reader) from any bytes: loaded as a sample and as a stream,
// through the null device. What is accepted must play and end without fault.
#include "fuzz/audio_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio_fuzz::PlaySampleAndStream(data, size);
  return 0;
}
