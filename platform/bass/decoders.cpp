// WAV (read here), Ogg Vorbis (libvorbisfile), MP3 (libmpg123) and tracker modules (libxmp).
// The bytes are outside input: sizes are checked against what is there, and a refusal
// writes one debug line and gives a BASS error code.
#include "platform/bass/decoders.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/bass/bass.h"
#include "platform/kernel/byte_reader.h"
#include "platform/kernel/kernel.h"

namespace platform::bass {

namespace {

// A whole sample decodes to at most this many frames (about six minutes at 44.1 kHz).
constexpr size_t kMaxDecodedFrames = size_t{1} << 24;

// Builds one line such as "Unable to read WAV file: no data chunk" and sends it to the debugger
// output. It does not touch the error code, so every caller sets *error itself right after.
void DecodeRefusal(const char* kind, const std::string& why) {
  const std::string line = std::string("Unable to read ") + kind + " file: " + why + "\n";
  OutputDebugStringA(line.c_str());
}

// ---- WAV ----------------------------------------------------------------------------

constexpr uint16_t kWavPcm = 1;
// A fmt chunk tag of 3 marks 32-bit float samples, which Sample bit-casts rather than scales.
constexpr uint16_t kWavFloat = 3;
// A tag of 0xFFFE only says the real tag is stored further on; OpenWav reads it from the
// sub-format and replaces tag with it.
constexpr uint16_t kWavExtensible = 0xFFFE;

// Plays PCM straight out of the shared file bytes, with no decoded copy. The source holds a
// reference to the bytes, so they live as long as it does. offset_ and frameCount_ come from a
// data chunk whose size OpenWav has already checked against the file, so reads stay inside the
// buffer.
class WavSource : public AudioSource {
 public:
  WavSource(Bytes bytes, size_t offset, size_t frameCount, uint16_t channels, uint16_t bits,
            bool isFloat)
      : bytes_(std::move(bytes)),
        offset_(offset),
        frameCount_(frameCount),
        channels_(channels),
        bits_(bits),
        float_(isFloat) {}

  // Returns min(frames, frames left), and 0 once pos_ reaches frameCount_. Each frame becomes two
  // floats. Mono is duplicated into both outputs, and the s[2] array relies on OpenWav allowing
  // only 1 or 2 channels.
  size_t Read(float* out, size_t frames) override {
    const size_t n = std::min(frames, frameCount_ - pos_);
    // The frame size comes from channels and bits rather than the stored blockAlign; OpenWav
    // refuses files where the two differ. Stereo 16-bit gives 4 bytes, mono 8-bit gives 1.
    const size_t block = size_t{channels_} * bits_ / 8;
    const uint8_t* p = bytes_->data() + offset_ + pos_ * block;
    for (size_t i = 0; i < n; ++i, p += block) {
      float s[2] = {0.0f, 0.0f};
      // Within a frame, channel c starts at c times the sample width; for stereo 16-bit the right
      // sample is at byte 2.
      for (uint16_t c = 0; c < channels_; ++c) s[c] = Sample(p + c * (bits_ / 8));
      out[2 * i] = s[0];
      out[2 * i + 1] = channels_ == 2 ? s[1] : s[0];
    }
    pos_ += n;
    return n;
  }
  // The data is in memory, so resetting the frame cursor is the whole rewind and it cannot fail.
  bool Rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  float Sample(const uint8_t* p) const {
    // Float samples are taken as 4 little-endian bytes. They are clamped, so a stored 1.5 plays as
    // 1.0.
    if (float_) {
      const float v = std::bit_cast<float>(byte_detail::LoadLE(p, 4));
      return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;  // NaN plays as silence
    }
    // 8-bit WAV is unsigned and centred on 128: 0 maps to -1.0, 128 to 0.0 and 255 to 0.9921875.
    if (bits_ == 8) return (static_cast<int>(p[0]) - 128) / 128.0f;
    // 16-bit is signed: -32768 maps to -1.0 and 32767 to about 0.99997.
    return static_cast<int16_t>(byte_detail::LoadLE(p, 2)) / 32768.0f;
  }

  Bytes bytes_;
  // The absolute byte offset of the first sample, that is, the start of the data chunk's payload.
  size_t offset_;
  // Whole frames only. A 10-byte data chunk of stereo 16-bit holds 2 frames, and its last 2 bytes
  // are never read.
  size_t frameCount_;
  uint16_t channels_;
  uint16_t bits_;
  bool float_;
  // Index of the next frame to read. It stays between 0 and frameCount_, which keeps the
  // subtraction in Read from wrapping.
  size_t pos_ = 0;
};

// Checks the "RIFF" tag at offset 0 and "WAVE" at offset 8, and skips the size field between them.
// Buffers shorter than 12 bytes fail this check and go on to the other decoders.
bool LooksLikeWav(const std::vector<uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Walks the RIFF chunks in file order. A fmt chunk sets the format, and the first data chunk after
// it becomes the source; every other chunk is skipped by its declared size. On success the source
// carries rate, channel count, bit depth and stream type for the caller.
std::unique_ptr<AudioSource> OpenWav(Bytes bytes, int* error) {
  const std::vector<uint8_t>& b = *bytes;
  ByteReader in(b.data(), b.size());
  // The 12-byte RIFF header's own size field is not used; each chunk's size is checked against the
  // bytes actually left.
  in.Skip(12);
  bool haveFormat = false;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  // A chunk header needs 8 bytes. A shorter tail, or a read failure, ends the walk and leads to
  // the "no data chunk" refusal.
  while (!in.Failed() && in.Remaining() >= 8) {
    char id[4];
    in.Bytes(id, 4);
    const uint32_t size = in.U32();
    // Refusing here keeps start + size inside the buffer, so the Seek below and the WavSource
    // reads never pass the end.
    if (size > in.Remaining()) {
      DecodeRefusal("WAV", "chunk larger than the file");
      *error = BASS_ERROR_FILEFORM;
      return nullptr;
    }
    // Kept so the chunk can be left by its declared size, however many of its fields were read. An
    // 18-byte fmt chunk has 2 bytes that are not read and are skipped.
    const size_t start = in.Position();
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // 16 bytes cover exactly the six fields read next: tag, channels, rate, byte rate, block
      // size and bits.
      if (size < 16) {
        DecodeRefusal("WAV", "format chunk too short");
        *error = BASS_ERROR_FILEFORM;
        return nullptr;
      }
      tag = in.U16();
      channels = in.U16();
      rate = in.U32();
      in.U32();  // bytes per second: derived, not trusted
      blockAlign = in.U16();
      bits = in.U16();
      if (tag == kWavExtensible) {
        // 40 bytes = the 16 basic bytes + the 8 skipped below + a 16-byte sub-format, whose first
        // two bytes are read.
        if (size < 40) {
          DecodeRefusal("WAV", "extensible format chunk too short");
          *error = BASS_ERROR_FILEFORM;
          return nullptr;
        }
        in.Skip(8);      // extra size, valid bits, channel mask
        tag = in.U16();  // the sub-format's first two bytes hold the plain tag
      }
      // A later fmt chunk overwrites these values; the one before the data chunk is the one that
      // counts.
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFormat) {
        DecodeRefusal("WAV", "data before format");
        *error = BASS_ERROR_FILEFORM;
        return nullptr;
      }
      // Only 8- or 16-bit PCM and 32-bit float pass. 24-bit PCM, for example, is refused as
      // "unsupported encoding 1/24 bits".
      const bool pcm = tag == kWavPcm && (bits == 8 || bits == 16);
      const bool flt = tag == kWavFloat && bits == 32;
      if (!pcm && !flt) {
        DecodeRefusal("WAV", "unsupported encoding " + std::to_string(tag) + "/" +
                                 std::to_string(bits) + " bits");
        *error = BASS_ERROR_FORMAT;
        return nullptr;
      }
      // The block size must equal channels × bits / 8, for example 4 for stereo 16-bit. With
      // channels at least 1 and bits at 8, 16 or 32, blockAlign is at least 1 for the division
      // below.
      if (channels < 1 || channels > 2 || rate < 100 || rate > 384000 ||
          blockAlign != channels * bits / 8) {
        DecodeRefusal("WAV", "bad channel count, rate or block size");
        *error = BASS_ERROR_FORMAT;
        return nullptr;
      }
      auto source =
          std::make_unique<WavSource>(bytes, start, size / blockAlign, channels, bits, flt);
      source->rate = rate;
      source->chans = channels;
      source->origres = bits;
      source->ctype = flt ? BASS_CTYPE_STREAM_WAV_FLOAT : BASS_CTYPE_STREAM_WAV_PCM;
      return source;
    }
    in.Seek(start + size);
    // An odd-sized final chunk with no pad byte is accepted, because the skip happens only when
    // bytes remain.
    if ((size & 1) != 0 && in.Remaining() > 0) in.Skip(1);  // chunks are padded to even sizes
  }
  // Reached after a walk that found no data chunk, including a file with only a fmt chunk.
  DecodeRefusal("WAV", "no data chunk");
  *error = BASS_ERROR_FILEFORM;
  return nullptr;
}

// ---- Ogg Vorbis ------------------------------------------------------------------------

struct OggMemory {
  // The bytes vorbisfile reads through the callbacks below; pos is their read cursor and stays
  // within 0..size.
  Bytes bytes;
  size_t pos = 0;
};

// Follows fread: it copies whole items only and returns how many. With size 4 and 6 bytes left it
// copies 1 item and leaves 2 bytes. At the end it returns 0.
size_t OggRead(void* ptr, size_t size, size_t count, void* source) {
  auto* m = static_cast<OggMemory*>(source);
  // Returning 0 for a zero item size avoids the division by size on the next line.
  if (size == 0) return 0;
  const size_t n = std::min(count, (m->bytes->size() - m->pos) / size);
  if (n > 0) std::memcpy(ptr, m->bytes->data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

// The target is base + offset, where base is 0, pos or the size for SEEK_SET, SEEK_CUR and
// SEEK_END. It must land in 0..size. With 1000 bytes, SEEK_END with -10 gives 990, while +1
// returns -1 and leaves pos unchanged.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<OggMemory*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m->pos);
  if (whence == SEEK_END) base = size;
  // Same as 0 <= base + offset <= size, written so that no out-of-range position is formed first.
  if (offset < -base || offset > size - base) return -1;
  m->pos = static_cast<size_t>(base + offset);
  return 0;
}

long OggTell(void* source) {
  return static_cast<long>(static_cast<OggMemory*>(source)->pos);
}

// Decodes Ogg Vorbis from memory through the callbacks above. Open must succeed before Read or
// Rewind is used. open_ tells the destructor whether file_ needs ov_clear.
class OggSource : public AudioSource {
 public:
  // file_ is given the address of memory_ as its data source, so both must stay in this object for
  // as long as it lives.
  explicit OggSource(Bytes bytes) { memory_.bytes = std::move(bytes); }
  ~OggSource() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(int* error) {
    // There is no close callback: the bytes belong to memory_ and are released with it.
    const ov_callbacks callbacks = {OggRead, OggSeek, nullptr, OggTell};
    // No bytes are handed in up front (null, 0); vorbisfile reads everything through OggRead and
    // OggSeek.
    if (ov_open_callbacks(&memory_, &file_, nullptr, 0, callbacks) != 0) {
      DecodeRefusal("Ogg", "not an Ogg Vorbis stream");
      *error = BASS_ERROR_FILEFORM;
      return false;
    }
    // Set before the format check, so a refusal below still has ov_clear run on the opened file_
    // when the source is destroyed.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    // The rate must be in 100..384000, the same range OpenWav uses. Any channel count of 1 or more
    // is accepted here.
    if (!info || info->channels < 1 || info->rate < 100 || info->rate > 384000) {
      DecodeRefusal("Ogg", "bad channel count or rate");
      *error = BASS_ERROR_FORMAT;
      return false;
    }
    rate = static_cast<uint32_t>(info->rate);
    // A stream with more than two channels reports 2. Read keeps only channels 0 and 1, so a
    // 6-channel file plays its first two.
    chans = std::min(info->channels, 2);
    ctype = BASS_CTYPE_STREAM_OGG;
    return true;
  }

  // Asks for at most 4096 frames per call. ov_read_float returns one array per channel, and each
  // frame is written as a clamped left/right pair, with mono copied to both sides. Channel counts
  // are looked up per section because a chained stream may change them between links.
  size_t Read(float* out, size_t frames) override {
    size_t done = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int section = 0;
      const int want = static_cast<int>(std::min<size_t>(frames - done, 4096));
      const long n = ov_read_float(&file_, &pcm, want, &section);
      if (n == OV_HOLE) continue;  // a gap in the data: carry on after it
      // 0 is the end of the stream and other negative values are errors; either ends this Read
      // with the frames gathered so far.
      if (n <= 0) break;
      const vorbis_info* info = ov_info(&file_, section);
      const int ch = info ? info->channels : 0;
      if (ch < 1) break;
      for (long i = 0; i < n; ++i) {
        out[2 * (done + i)] = std::clamp(pcm[0][i], -1.0f, 1.0f);
        out[2 * (done + i) + 1] = std::clamp(pcm[ch > 1 ? 1 : 0][i], -1.0f, 1.0f);
      }
      done += static_cast<size_t>(n);
    }
    return done;
  }
  // Seeks to sample 0 and reports whether vorbisfile managed to do it.
  bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

 private:
  OggMemory memory_;
  OggVorbis_File file_{};
  bool open_ = false;
};

// ---- MP3 -------------------------------------------------------------------------------

class Mp3Source : public AudioSource {
 public:
  // Takes shared ownership of the bytes. Open needs them for the first feed, and Rewind needs them
  // again for every later one.
  explicit Mp3Source(Bytes bytes) : bytes_(std::move(bytes)) {}
  ~Mp3Source() override {
    if (handle_) mpg123_delete(handle_);
  }

  bool Open(int* error) {
    // call_once runs the library's global setup once per process, even when several threads open
    // MP3 sources at the same time.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = 0;
    handle_ = mpg123_new(nullptr, &err);
    if (!handle_) {
      *error = BASS_ERROR_MEM;
      return false;
    }
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears every allowed output format, then allows only 32-bit float, mono or stereo, at each
    // rate the library lists. Every buffer Read receives is therefore float32 samples.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) {
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    // The whole file is handed to the decoder in one feed; a failure here is reported as a memory
    // error.
    if (!Feed()) {
      *error = BASS_ERROR_MEM;
      return false;
    }
    // The format shows once the first frame is found; bytes without one are refused.
    size_t done = 0;
    // A read with no buffer only moves the decoder to the first frame. Any result other than a new
    // format means no frame was found, and the bytes are refused.
    const int result = mpg123_read(handle_, nullptr, 0, &done);
    long r = 0;
    int ch = 0, enc = 0;
    if (result != MPG123_NEW_FORMAT || mpg123_getformat(handle_, &r, &ch, &enc) != MPG123_OK ||
        r < 100 || ch < 1 || ch > 2) {
      DecodeRefusal("MP3", "no MPEG audio frame");
      *error = BASS_ERROR_FILEFORM;
      return false;
    }
    rate = static_cast<uint32_t>(r);
    chans = static_cast<uint32_t>(ch);
    ctype = BASS_CTYPE_STREAM_MP3;
    // The channel count in the decoder's output buffer. It is used to de-interleave in Read and
    // can change at a later format change.
    decodeChans_ = ch;
    return true;
  }

  // Decodes at most 1152 frames per pass into a buffer of 2 × 1152 floats, which fits because
  // decodeChans_ is 1 or 2. 9216 bytes of stereo output make 1152 frames. NaN samples become 0 and
  // the rest are clamped.
  size_t Read(float* out, size_t frames) override {
    size_t done = 0;
    while (done < frames && !ended_) {
      float buffer[2 * 1152];
      const size_t want = std::min<size_t>(frames - done, 1152) * decodeChans_;
      size_t bytes = 0;
      const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(buffer),
                                     want * sizeof(float), &bytes);
      const size_t n = bytes / sizeof(float) / decodeChans_;
      for (size_t i = 0; i < n; ++i) {
        const float l = buffer[i * decodeChans_];
        const float rr = buffer[i * decodeChans_ + (decodeChans_ > 1 ? 1 : 0)];
        out[2 * (done + i)] = l == l ? std::clamp(l, -1.0f, 1.0f) : 0.0f;
        out[2 * (done + i) + 1] = rr == rr ? std::clamp(rr, -1.0f, 1.0f) : 0.0f;
      }
      done += n;
      // At a mid-stream format change, the new channel count is used from the next pass on. A
      // format that cannot be read, or has 0 or more than 2 channels, ends the stream.
      if (result == MPG123_NEW_FORMAT) {
        long r = 0;
        int ch = 0, enc = 0;
        if (mpg123_getformat(handle_, &r, &ch, &enc) != MPG123_OK || ch < 1 || ch > 2) {
          ended_ = true;
        } else {
          decodeChans_ = ch;
        }
      } else if (result != MPG123_OK) {
        ended_ = true;  // done, out of data, or an error: the stream ends here
      }
    }
    return done;
  }

  // Closes the feed, opens it again, hands over the whole buffer again and reads up to the first
  // frame, as Open does. It clears ended_ so that Read goes on. It returns false if no frame turns
  // up this time.
  bool Rewind() override {
    mpg123_close(handle_);
    ended_ = false;
    if (!Feed()) return false;
    size_t done = 0;
    if (mpg123_read(handle_, nullptr, 0, &done) != MPG123_NEW_FORMAT) return false;
    long r = 0;
    int ch = 0, enc = 0;
    if (mpg123_getformat(handle_, &r, &ch, &enc) != MPG123_OK || ch < 1 || ch > 2) return false;
    decodeChans_ = ch;
    return true;
  }

 private:
  // Both steps must succeed: open the feed first, then hand over every byte of the file at once.
  bool Feed() {
    if (mpg123_open_feed(handle_) != MPG123_OK) return false;
    return mpg123_feed(handle_, bytes_->data(), bytes_->size()) == MPG123_OK;
  }

  Bytes bytes_;
  mpg123_handle* handle_ = nullptr;
  // Starts at 2; Open replaces it with the real count before any Read.
  int decodeChans_ = 2;
  // Once set, Read returns 0 until Rewind clears it.
  bool ended_ = false;
};

// ---- Tracker modules ---------------------------------------------------------------------

class ModuleSource : public AudioSource {
 public:
  // outRate is the rate the player renders at, once Start runs; chans keeps the default of 2.
  ModuleSource(uint32_t outRate, bool loop) : loop_(loop) {
    rate = outRate;
    ctype = BASS_CTYPE_MUSIC_MOD;
  }
  // Tears down in the reverse order of Open, doing each step only if its matching setup step
  // succeeded.
  ~ModuleSource() override {
    if (context_) {
      if (started_) xmp_end_player(context_);
      if (loaded_) xmp_release_module(context_);
      xmp_free_context(context_);
    }
  }

  // Creates the context, loads the module from memory, then starts the player. If any step fails,
  // the destructor undoes only the steps that were done.
  bool Open(const uint8_t* data, size_t size, int* error) {
    context_ = xmp_create_context();
    if (!context_) {
      *error = BASS_ERROR_MEM;
      return false;
    }
    if (xmp_load_module_from_memory(context_, data, static_cast<long>(size)) != 0) {
      DecodeRefusal("module", "not a tracker module libxmp can load");
      *error = BASS_ERROR_FILEFORM;
      return false;
    }
    loaded_ = true;
    return Start(error);
  }

  // buffer_ holds one rendered player frame as floats and is refilled only when it has been used
  // up. The player's 16-bit stereo output is scaled by 1/32768. Rendering stops when the player
  // reports an error or, when not looping, as soon as the module has looped once.
  size_t Read(float* out, size_t frames) override {
    size_t done = 0;
    int emptyFrames = 0;
    while (done < frames && !ended_) {
      if (bufferPos_ >= buffer_.size()) {
        if (xmp_play_frame(context_) != 0) {
          ended_ = true;
          break;
        }
        xmp_frame_info info;
        xmp_get_frame_info(context_, &info);
        if (!loop_ && info.loop_count > 0) {
          ended_ = true;
          break;
        }
        const size_t values = info.buffer_size > 0 ? info.buffer_size / sizeof(int16_t) : 0;
        const auto* pcm = static_cast<const int16_t*>(info.buffer);
        // An even count keeps whole left/right pairs. 3528 bytes give 1764 values, which make 882
        // frames.
        buffer_.resize(values & ~size_t{1});
        for (size_t i = 0; i < buffer_.size(); ++i) buffer_[i] = pcm[i] / 32768.0f;
        bufferPos_ = 0;
        // The counter is local to this call, so a run of more than 1000 empty player frames in one
        // Read ends the stream.
        if (buffer_.empty() && ++emptyFrames > 1000) {
          ended_ = true;  // a module that renders nothing would spin here forever
          break;
        }
        continue;
      }
      // buffer_ is already interleaved stereo, so whole pairs are copied as they are, as many as
      // both sides have room for.
      const size_t n = std::min(frames - done, (buffer_.size() - bufferPos_) / 2);
      std::memcpy(out + 2 * done, buffer_.data() + bufferPos_, n * 2 * sizeof(float));
      bufferPos_ += 2 * n;
      done += n;
    }
    return done;
  }

  // Restarts the player on the module already loaded. The error code Start writes is not used;
  // only success or failure is returned.
  bool Rewind() override {
    if (started_) xmp_end_player(context_);
    started_ = false;
    int error = 0;
    return Start(&error);
  }
  // Read checks the loop flag each time it refills, so the change applies from the next player
  // frame.
  void SetLoop(bool loop) override { loop_ = loop; }

 private:
  // Stale frames are dropped first, so audio rendered before a restart never plays after it.
  // Format flags 0 ask libxmp for its default 16-bit stereo output, which Read assumes.
  bool Start(int* error) {
    buffer_.clear();
    bufferPos_ = 0;
    ended_ = false;
    if (xmp_start_player(context_, static_cast<int>(rate), 0) != 0) {
      DecodeRefusal("module", "the player does not start");
      *error = BASS_ERROR_FORMAT;
      return false;
    }
    started_ = true;
    return true;
  }

  xmp_context context_ = nullptr;
  bool loaded_ = false;
  bool started_ = false;
  bool loop_;
  bool ended_ = false;
  std::vector<float> buffer_;
  // An index into buffer_ counted in floats, not frames, so it moves by 2 per frame.
  size_t bufferPos_ = 0;
};

// ---- Decoded PCM -------------------------------------------------------------------------

class PcmSource : public AudioSource {
 public:
  // Shares the decoded data, so any number of playbacks can read one PcmData, each with its own
  // cursor.
  explicit PcmSource(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {
    rate = pcm_->rate;
    chans = pcm_->chans;
    origres = pcm_->origres;
    ctype = BASS_CTYPE_SAMPLE;
  }
  // Copies min(frames, frames left) pairs straight across, because PcmData is already interleaved
  // stereo.
  size_t Read(float* out, size_t frames) override {
    const size_t n = std::min(frames, pcm_->FrameCount() - pos_);
    if (n > 0) std::memcpy(out, pcm_->frames.data() + 2 * pos_, n * 2 * sizeof(float));
    pos_ += n;
    return n;
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  std::shared_ptr<const PcmData> pcm_;
  size_t pos_ = 0;
};

}  // namespace

// Tries formats in a fixed order: RIFF/WAVE goes to the WAV reader and "OggS" to Vorbis. Anything
// else is tried as MP3, whose Open refuses bytes without an MPEG frame. Null or empty input is
// refused without a debug line.
std::unique_ptr<AudioSource> OpenStreamSource(Bytes bytes, int* error) {
  if (!bytes || bytes->empty()) {
    *error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  if (LooksLikeWav(*bytes)) return OpenWav(std::move(bytes), error);
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0) {
    auto source = std::make_unique<OggSource>(std::move(bytes));
    if (!source->Open(error)) return nullptr;
    return source;
  }
  auto source = std::make_unique<Mp3Source>(std::move(bytes));
  if (!source->Open(error)) return nullptr;
  return source;
}

// The bytes are not inspected here; libxmp alone decides whether they are a module.
std::unique_ptr<AudioSource> OpenModuleSource(const uint8_t* data, size_t size, uint32_t rate,
                                              bool loop, int* error) {
  if (!data || size == 0) {
    *error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  auto source = std::make_unique<ModuleSource>(rate, loop);
  if (!source->Open(data, size, error)) return nullptr;
  return source;
}

// Reads in blocks of 4096 frames. Before each block it grows the vector by a block, then shrinks
// it to what was actually read. It stops only when Read returns 0. Totals of 2^24 frames or more
// are refused, so a module source set to loop never ends and is refused with BASS_ERROR_MEM.
std::shared_ptr<const PcmData> DecodeWhole(AudioSource* source, int* error) {
  auto pcm = std::make_shared<PcmData>();
  pcm->rate = source->rate;
  pcm->chans = source->chans;
  pcm->origres = source->origres;
  constexpr size_t kBlock = 4096;
  for (;;) {
    const size_t have = pcm->FrameCount();
    // Checked before every read, including the last one that returns 0, so only totals below
    // 16,777,216 frames are accepted.
    if (have >= kMaxDecodedFrames) {
      DecodeRefusal("sample", "longer than a sample may be");
      *error = BASS_ERROR_MEM;
      return nullptr;
    }
    pcm->frames.resize(2 * (have + kBlock));
    const size_t n = source->Read(pcm->frames.data() + 2 * have, kBlock);
    pcm->frames.resize(2 * (have + n));
    if (n == 0) break;
  }
  if (pcm->frames.empty()) {
    DecodeRefusal("sample", "no sound in the file");
    *error = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  // Drops the spare capacity left by the block-sized growth.
  pcm->frames.shrink_to_fit();
  return pcm;
}

// Wraps shared decoded data for one playback; the data is not copied.
std::unique_ptr<AudioSource> OpenPcmSource(std::shared_ptr<const PcmData> pcm) {
  return std::make_unique<PcmSource>(std::move(pcm));
}

}  // namespace platform::bass
