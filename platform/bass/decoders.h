// Decoders behind the mixer: every source yields interleaved stereo float at its own rate.
// Internal to platform/bass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::bass {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Up to frames stereo frames into out; 0 at the end (or on a decode error).
  virtual size_t Read(float* out, size_t frames) = 0;
  // Back to the start; false when that is not possible.
  virtual bool Rewind() = 0;
  // Loop behaviour for sources that know their own end (tracker modules).
  virtual void SetLoop(bool) {}

  uint32_t rate = 44100;
  uint32_t chans = 2;
  uint32_t origres = 16;
  uint32_t ctype = 0;
};

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// A WAV, Ogg Vorbis or MP3 source over the bytes (kept alive by the source); null, with a
// BASS error code in *error and a debug line, when the bytes are none of these or are damaged.
std::unique_ptr<AudioSource> OpenStreamSource(Bytes bytes, int* error);
// A tracker module rendered at rate; null with *error when libxmp refuses the bytes.
std::unique_ptr<AudioSource> OpenModuleSource(const uint8_t* data, size_t size, uint32_t rate,
                                              bool loop, int* error);

// Whole decoded sound, stereo interleaved.
struct PcmData {
  std::vector<float> frames;
  uint32_t rate = 44100;
  uint32_t chans = 2;
  uint32_t origres = 16;
  size_t FrameCount() const { return frames.size() / 2; }
};
// Decodes the whole source; refuses (null, *error) what decodes to nothing or too much.
std::shared_ptr<const PcmData> DecodeWhole(AudioSource* source, int* error);
// A source over decoded data (sample playbacks).
std::unique_ptr<AudioSource> OpenPcmSource(std::shared_ptr<const PcmData> pcm);

}  // namespace platform::bass
