// The mixer: a table of live objects (samples, channels, streams, musics) under one lock,
// which the SDL audio thread takes too. Handles count up and are never reused.
#include "platform/bass/bass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bass/decoders.h"

namespace platform::bass {
namespace {

// Bounds for BASS_ATTRIB_FREQ: SetAttribute clamps to them (a request of 200000 becomes 100000)
// and GetInfo reports them as minrate and maxrate.
constexpr DWORD kMinRate = 100;
constexpr DWORD kMaxRate = 100000;
// Largest input ReadInput accepts, 512 MiB, whether it comes from memory or from a file.
constexpr size_t kMaxFileBytes = size_t{512} << 20;
// Frames asked of a source per Read; the block then holds up to twice this many interleaved
// floats.
constexpr size_t kSourceBlock = 1024;

// A sample holds decoded PCM and cannot play; the other three kinds carry a ChannelRecord and are
// mixed.
enum class ObjectKind { kSample, kSampleChannel, kStream, kMusic };

// Decoded sample shared by all of its channels, which each open their own PCM source over the same
// data.
struct SampleRecord {
  std::shared_ptr<const PcmData> pcm;
  // Cap on entries in channels, checked by BASS_SampleGetChannel; BASS_SampleLoad keeps it in
  // 1..65535.
  DWORD max = 1;
  // Only BASS_SAMPLE_LOOP is handed on to new channels; the OVER bits choose which channel to
  // replace when the sample is full.
  DWORD flags = 0;
  float volume = 1.0f;
  std::vector<DWORD> channels;  // live playbacks, oldest first
};

// Playback state shared by sample channels, streams and musics; the mixer reads it under the lock.
struct ChannelRecord {
  std::unique_ptr<AudioSource> source;
  // Owning sample handle for a sample channel, 0 for streams and musics.
  HSAMPLE sample = 0;
  DWORD flags = 0;
  // Source rate at creation; setting BASS_ATTRIB_FREQ to 0 returns freq to this value.
  DWORD defaultFreq = 44100;
  float volume = 1.0f;
  float freq = 44100.0f;
  float pan = 0.0f;
  bool playing = false;
  bool paused = false;
  // Cleared when a channel reaches its end, so the next BASS_ChannelPlay rewinds; a channel
  // stopped by BASS_ChannelStop keeps it and resumes where it was.
  bool started = false;  // has been played since it was made or restarted
  // Value of playCounter at the last successful play; 0 for a channel never played, which makes it
  // the first victim under BASS_SAMPLE_OVER_POS.
  uint64_t playOrder = 0;
  // Resampling state: the frame at the read position and the one after it.
  float cur[2] = {0, 0};
  // Equal to cur when the source had no frame after it, so the interpolation holds the last frame.
  float next[2] = {0, 0};
  // False once the source ran dry; the channel ends when frac next passes 1.
  bool nextValid = false;
  // Position between cur and next in source frames, kept in [0, 1) between output frames.
  double frac = 0.0;
  // Interleaved stereo floats from the last source read; blockPos indexes floats, not frames.
  std::vector<float> block;
  size_t blockPos = 0;
};

// Exactly one of sample and channel is set: sample for kSample, channel for every other kind.
struct MixerObject {
  ObjectKind kind;
  std::unique_ptr<SampleRecord> sample;
  std::unique_ptr<ChannelRecord> channel;
};

struct MixerState {
  std::recursive_mutex lock;
  bool useNull = false;
  bool initialised = false;
  bool outputPaused = false;
  SDL_AudioDeviceID device = 0;
  // Kept only to be reported by BASS_GetInfo.
  DWORD initFlags = 0;
  // Next handle to give out; 0 is skipped so it stays the failure value.
  DWORD nextHandle = 1;
  uint64_t playCounter = 0;
  std::map<DWORD, MixerObject> objects;
  // Values stored by BASS_SetConfig; nothing else reads them.
  std::map<DWORD, DWORD> config;
};

MixerState& Mixer() {
  static MixerState* state = new MixerState();  // lives past exit: SDL may still call back
  return *state;
}

// Per thread, so BASS_ErrorGetCode reports the last call made on the calling thread.
thread_local int g_bassError = BASS_OK;

BOOL Fail(int code) {
  g_bassError = code;
  return FALSE;
}
DWORD FailHandle(int code) {
  g_bassError = code;
  return 0;
}
BOOL Succeed() {
  g_bassError = BASS_OK;
  return TRUE;
}

MixerObject* Find(DWORD handle) {
  auto& m = Mixer();
  auto it = m.objects.find(handle);
  return it == m.objects.end() ? nullptr : &it->second;
}

ChannelRecord* FindChannel(DWORD handle) {
  MixerObject* o = Find(handle);
  return o && o->channel ? o->channel.get() : nullptr;
}

SampleRecord* FindSample(DWORD handle) {
  MixerObject* o = Find(handle);
  return o && o->kind == ObjectKind::kSample ? o->sample.get() : nullptr;
}

DWORD AddObject(MixerObject object) {
  auto& m = Mixer();
  const DWORD handle = m.nextHandle++;
  // On wraparound the counter skips 0, which every lookup treats as no object.
  if (m.nextHandle == 0) m.nextHandle = 1;
  m.objects.emplace(handle, std::move(object));
  return handle;
}

// Drops a sample channel (finished or stopped): its handle becomes stale.
void ReleaseSampleChannel(DWORD handle) {
  MixerObject* o = Find(handle);
  if (!o || o->kind != ObjectKind::kSampleChannel) return;
  // Removing the handle from the sample's list keeps the count that max limits in step with the
  // live channels.
  if (SampleRecord* s = FindSample(o->channel->sample)) {
    std::erase(s->channels, handle);
  }
  Mixer().objects.erase(handle);
}

// Copies the next stereo frame into frame, refilling the block from the source when it is used up;
// false when the source gives nothing more.
bool PullFrame(ChannelRecord& c, float* frame) {
  if (c.blockPos >= c.block.size()) {
    c.block.resize(2 * kSourceBlock);
    size_t n = c.source->Read(c.block.data(), kSourceBlock);
    // A looping channel that hit the end rewinds and reads again, so the loop has no silent gap;
    // without BASS_SAMPLE_LOOP, or when Rewind fails, n stays 0.
    if (n == 0 && (c.flags & BASS_SAMPLE_LOOP) != 0 && c.source->Rewind()) {
      n = c.source->Read(c.block.data(), kSourceBlock);
    }
    // Read's result is taken as a frame count: the block shrinks to two floats per frame actually
    // read.
    c.block.resize(2 * n);
    c.blockPos = 0;
    if (n == 0) return false;
  }
  frame[0] = c.block[c.blockPos];
  frame[1] = c.block[c.blockPos + 1];
  c.blockPos += 2;
  return true;
}

// Back to the start of the sound; false when it has nothing to play.
bool Prime(ChannelRecord& c, bool rewind) {
  // Without rewind, Prime continues from the source's current position, keeping whatever remains
  // in the block.
  if (rewind) {
    c.source->Rewind();
    c.block.clear();
    c.blockPos = 0;
  }
  c.frac = 0.0;
  if (!PullFrame(c, c.cur)) return false;
  // A sound with only one frame still primes: next copies cur and the channel ends after that
  // frame.
  c.nextValid = PullFrame(c, c.next);
  if (!c.nextValid) std::copy(c.cur, c.cur + 2, c.next);
  return true;
}

// Adds frames of the channel to out; false when it came to its end.
bool MixChannel(ChannelRecord& c, float* out, size_t frames) {
  // Source frames per output frame. At freq 22050 the step is 0.5, so each source frame spans two
  // output frames; at 88200 it is 2.0 and one frame is skipped per output frame.
  const double step = c.freq / static_cast<double>(kOutputRate);
  // Pan lowers only the far side: pan 0.5 gives left 0.5 times volume and right full volume; pan
  // -1 silences the right.
  const float left = c.volume * (c.pan > 0 ? 1.0f - c.pan : 1.0f);
  const float right = c.volume * (c.pan < 0 ? 1.0f + c.pan : 1.0f);
  for (size_t i = 0; i < frames; ++i) {
    const float f = static_cast<float>(c.frac);
    // Linear interpolation between cur and next by frac, summed into what is already in out.
    out[2 * i] += (c.cur[0] + (c.next[0] - c.cur[0]) * f) * left;
    out[2 * i + 1] += (c.cur[1] + (c.next[1] - c.cur[1]) * f) * right;
    c.frac += step;
    while (c.frac >= 1.0) {
      // The end comes only after the last frame has been fully played out, not when the source
      // first runs dry.
      if (!c.nextValid) return false;
      c.frac -= 1.0;
      std::copy(c.next, c.next + 2, c.cur);
      c.nextValid = PullFrame(c, c.next);
      if (!c.nextValid) std::copy(c.cur, c.cur + 2, c.next);
    }
  }
  return true;
}

void MixLocked(float* out, size_t frames) {
  // Output starts as silence, so an uninitialised or paused mixer yields zeros.
  std::fill(out, out + 2 * frames, 0.0f);
  auto& m = Mixer();
  if (!m.initialised || m.outputPaused) return;
  // Sample channels that end are collected and released after the loop, because releasing erases
  // from the map being iterated.
  std::vector<DWORD> finished;
  for (auto& [handle, object] : m.objects) {
    ChannelRecord* c = object.channel.get();
    if (!c || !c->playing || c->paused) continue;
    if (!MixChannel(*c, out, frames)) {
      c->playing = false;
      // A finished stream or music stays as an object, stopped, and plays from the start when
      // played again.
      c->started = false;
      if (object.kind == ObjectKind::kSampleChannel) finished.push_back(handle);
    }
  }
  for (DWORD handle : finished) ReleaseSampleChannel(handle);
  // Summed channels can pass full scale; each value is clamped to [-1, 1] after all are mixed.
  for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlCallback(void*, Uint8* stream, int len) {
  auto& m = Mixer();
  std::lock_guard<std::recursive_mutex> guard(m.lock);
  // len is in bytes; each frame is two floats, so 8192 bytes mix 1024 frames.
  MixLocked(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
}

void FreeEverythingLocked() {
  auto& m = Mixer();
  m.objects.clear();
  m.initialised = false;
  m.outputPaused = false;
}

// Closes SDL audio without the lock held: closing waits for the callback, which takes it.
void CloseDevice() {
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
    device = Mixer().device;
    // The device is cleared before closing, so a second call finds 0 and does nothing.
    Mixer().device = 0;
  }
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// The bytes of a call's file argument: memory or a path; null with the error set.
Bytes ReadInput(BOOL mem, const void* file, QWORD offset, QWORD length) {
  if (!file) {
    g_bassError = BASS_ERROR_ILLPARAM;
    return nullptr;
  }
  if (mem) {
    // From memory a length of 0 is refused; from a path it means the rest of the file.
    if (length == 0 || length > kMaxFileBytes) {
      g_bassError = BASS_ERROR_ILLPARAM;
      return nullptr;
    }
    // offset is added to the caller's pointer with no bound; the caller owns length bytes from
    // there.
    const auto* p = static_cast<const uint8_t*>(file) + offset;
    return std::make_shared<const std::vector<uint8_t>>(p, p + length);
  }
  // Opening at the end lets tellg give the file size in bytes.
  std::ifstream in(static_cast<const char*>(file), std::ios::binary | std::ios::ate);
  if (!in) {
    g_bassError = BASS_ERROR_FILEOPEN;
    return nullptr;
  }
  const auto end = static_cast<QWORD>(in.tellg());
  if (offset > end) {
    g_bassError = BASS_ERROR_POSITION;
    return nullptr;
  }
  QWORD size = end - offset;
  // Example: a 1000-byte file at offset 200 gives 800 bytes for length 0 and 500 for length 500.
  if (length != 0) size = std::min(size, length);
  if (size == 0 || size > kMaxFileBytes) {
    g_bassError = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) {
    g_bassError = BASS_ERROR_FILEOPEN;
    return nullptr;
  }
  return bytes;
}

DWORD AddChannel(ObjectKind kind, std::unique_ptr<AudioSource> source, DWORD flags,
                 HSAMPLE sample) {
  MixerObject object{kind, nullptr, std::make_unique<ChannelRecord>()};
  ChannelRecord& c = *object.channel;
  // Rate and frequency start at the source's own rate, so a channel plays at natural speed until
  // BASS_ATTRIB_FREQ changes it.
  c.defaultFreq = source->rate;
  c.freq = static_cast<float>(source->rate);
  c.source = std::move(source);
  c.flags = flags;
  c.sample = sample;
  return AddObject(std::move(object));
}

}  // namespace

void UseNullDevice(bool use) {
  std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
  // Read only by BASS_Init, so a change after initialisation has no effect until the next init.
  Mixer().useNull = use;
}

void RenderNull(float* out, size_t frames) {
  std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
  // Takes the same lock as the SDL callback, so rendering here cannot overlap it.
  MixLocked(out, frames);
}

size_t LiveChannelCount() {
  std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
  size_t n = 0;
  // Sample records are not counted; only objects with a channel record are.
  for (const auto& entry : Mixer().objects) n += entry.second.channel ? 1 : 0;
  return n;
}

void ResetForTests() {
  // The device is closed before the lock is taken, for the same reason CloseDevice gives.
  CloseDevice();
  std::lock_guard<std::recursive_mutex> guard(Mixer().lock);
  FreeEverythingLocked();
  Mixer().useNull = false;
  Mixer().config.clear();
  g_bassError = BASS_OK;
}

}  // namespace platform::bass

using platform::bass::AddChannel;
using platform::bass::FindChannel;
using platform::bass::FindSample;
using platform::bass::Mixer;
using platform::bass::ObjectKind;

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;
}

BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND, const void*) {
  using namespace platform::bass;
  {
    Guard guard(Mixer().lock);
    // Only one initialisation at a time; BASS_Free must come first.
    if (Mixer().initialised) return Fail(BASS_ERROR_ALREADY);
    if (device < -1 || device > 1) return Fail(BASS_ERROR_DEVICE);
    // freq must be non-zero but is otherwise ignored; the output is always kOutputRate.
    if (freq == 0) return Fail(BASS_ERROR_ILLPARAM);
    // The null device and device 0 open no SDL audio; mixing then happens only through RenderNull.
    if (Mixer().useNull || device == 0) {
      Mixer().initialised = true;
      Mixer().initFlags = flags;
      return Succeed();
    }
  }
  // The lock is not held during SDL setup; it is taken again only to publish the open device.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(BASS_ERROR_DRIVER);
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kOutputRate);
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail(BASS_ERROR_DRIVER);
  }
  {
    Guard guard(Mixer().lock);
    Mixer().device = id;
    Mixer().initialised = true;
    Mixer().initFlags = flags;
  }
  // The device runs its callback only after being unpaused here, once the mixer state is set.
  SDL_PauseAudioDevice(id, 0);
  return Succeed();
}

BOOL BASS_Free() {
  using namespace platform::bass;
  {
    Guard guard(Mixer().lock);
    if (!Mixer().initialised) return Fail(BASS_ERROR_INIT);
  }
  // The device is closed without the lock and the objects freed under it, so the callback never
  // mixes objects being freed.
  CloseDevice();
  Guard guard(Mixer().lock);
  FreeEverythingLocked();
  return Succeed();
}

namespace {

BOOL SetOutputPaused(bool paused) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  if (!Mixer().initialised) return Fail(BASS_ERROR_INIT);
  Mixer().outputPaused = paused;
  return Succeed();
}

}  // namespace

BOOL BASS_Start() {
  return SetOutputPaused(false);
}

BOOL BASS_Pause() {
  return SetOutputPaused(true);
}

BOOL BASS_Stop() {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  if (!Mixer().initialised) return Fail(BASS_ERROR_INIT);
  std::vector<DWORD> sampleChannels;
  // Streams and musics stay as stopped objects; sample channels are collected and released after
  // the loop, so their handles go stale.
  for (auto& [handle, object] : Mixer().objects) {
    if (!object.channel) continue;
    object.channel->playing = false;
    object.channel->paused = false;
    if (object.kind == ObjectKind::kSampleChannel) sampleChannels.push_back(handle);
  }
  for (DWORD handle : sampleChannels) ReleaseSampleChannel(handle);
  return Succeed();
}

BOOL BASS_GetInfo(BASS_INFO* info) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  if (!Mixer().initialised) return Fail(BASS_ERROR_INIT);
  if (!info) return Fail(BASS_ERROR_ILLPARAM);
  *info = BASS_INFO{};
  info->minrate = kMinRate;
  info->maxrate = kMaxRate;
  info->initflags = Mixer().initFlags;
  info->speakers = 2;
  info->freq = kOutputRate;
  return Succeed();
}

int BASS_ErrorGetCode() {
  return platform::bass::g_bassError;
}

DWORD BASS_GetVersion() {
  // The version sits in the high word: 0x204 becomes 0x02040000.
  return BASSVERSION << 16;
}

BOOL BASS_SetConfig(DWORD option, DWORD value) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  Mixer().config[option] = value;
  return Succeed();
}

DWORD BASS_GetConfig(DWORD option) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  auto it = Mixer().config.find(option);
  // An option never set returns (DWORD)-1: Fail gives FALSE, which is 0, and subtracting 1 wraps.
  if (it == Mixer().config.end()) return static_cast<DWORD>(Fail(BASS_ERROR_ILLPARAM)) - 1;
  g_bassError = BASS_OK;
  return it->second;
}

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max,
                        DWORD flags) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  if (!Mixer().initialised) return FailHandle(BASS_ERROR_INIT);
  if (max < 1 || max > 65535) return FailHandle(BASS_ERROR_ILLPARAM);
  Bytes bytes = ReadInput(mem, file, offset, length);
  if (!bytes) return 0;
  int error = BASS_ERROR_FILEFORM;
  // The whole sound is decoded at load, so playing a sample does no file decoding.
  std::unique_ptr<AudioSource> source = OpenStreamSource(std::move(bytes), &error);
  if (!source) return FailHandle(error);
  auto pcm = DecodeWhole(source.get(), &error);
  if (!pcm) return FailHandle(error);
  MixerObject object{ObjectKind::kSample, std::make_unique<SampleRecord>(), nullptr};
  object.sample->pcm = std::move(pcm);
  object.sample->max = max;
  object.sample->flags = flags;
  g_bassError = BASS_OK;
  return AddObject(std::move(object));
}

BOOL BASS_SampleFree(HSAMPLE handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  SampleRecord* s = FindSample(handle);
  if (!s) return Fail(BASS_ERROR_HANDLE);
  const std::vector<DWORD> channels = s->channels;
  for (DWORD c : channels) Mixer().objects.erase(c);
  Mixer().objects.erase(handle);
  return Succeed();
}

BOOL BASS_SampleGetInfo(HSAMPLE handle, BASS_SAMPLE* info) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  SampleRecord* s = FindSample(handle);
  if (!s) return Fail(BASS_ERROR_HANDLE);
  if (!info) return Fail(BASS_ERROR_ILLPARAM);
  *info = BASS_SAMPLE{};
  info->freq = s->pcm->rate;
  info->volume = s->volume;
  info->flags = s->flags;
  info->chans = s->pcm->chans;
  info->length =
      static_cast<DWORD>(std::min<size_t>(s->pcm->FrameCount() * s->pcm->chans * 2, 0xFFFFFFFFu));
  info->max = s->max;
  info->origres = s->pcm->origres;
  return Succeed();
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  SampleRecord* s = FindSample(handle);
  if (!s) return FailHandle(BASS_ERROR_HANDLE);
  // A full sample first offers a channel that has not started (unless onlynew), then one chosen by
  // an OVER flag.
  if (s->channels.size() >= s->max) {
    if (!onlynew) {
      for (DWORD c : s->channels) {
        ChannelRecord* ch = FindChannel(c);
        if (ch && !ch->started) {
          g_bassError = BASS_OK;
          return c;
        }
      }
    }
    DWORD victim = 0;
    // The mask is compared whole, so the OVER_POS test comes before OVER_VOL.
    if ((s->flags & BASS_SAMPLE_OVER_POS) == BASS_SAMPLE_OVER_POS) {
      uint64_t oldest = UINT64_MAX;
      for (DWORD c : s->channels) {
        ChannelRecord* ch = FindChannel(c);
        // Lowest playOrder is the earliest play; a never-played channel has 0 and wins.
        if (ch && ch->playOrder < oldest) {
          oldest = ch->playOrder;
          victim = c;
        }
      }
    } else if ((s->flags & BASS_SAMPLE_OVER_VOL) == BASS_SAMPLE_OVER_VOL) {
      // Volumes are clamped to 0..1, so any channel is quieter than 2.0 and a victim is always
      // found here.
      float quietest = 2.0f;
      for (DWORD c : s->channels) {
        ChannelRecord* ch = FindChannel(c);
        if (ch && ch->volume < quietest) {
          quietest = ch->volume;
          victim = c;
        }
      }
    }
    // With neither OVER flag, a full sample gives no channel.
    if (victim == 0) return FailHandle(BASS_ERROR_NOCHAN);
    ReleaseSampleChannel(victim);
  }
  const DWORD channel = AddChannel(ObjectKind::kSampleChannel, OpenPcmSource(s->pcm),
                                   s->flags & BASS_SAMPLE_LOOP, handle);
  FindChannel(channel)->volume = s->volume;
  s->channels.push_back(channel);
  g_bassError = BASS_OK;
  return channel;
}

DWORD BASS_SampleGetChannels(HSAMPLE handle, HCHANNEL* channels) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  SampleRecord* s = FindSample(handle);
  // A bad handle returns (DWORD)-1: -1 plus Fail's FALSE, which is 0.
  if (!s) return static_cast<DWORD>(-1) + static_cast<DWORD>(Fail(BASS_ERROR_HANDLE));
  // The caller's array must hold as many entries as the sample has live channels, which is at most
  // its max.
  if (channels) std::copy(s->channels.begin(), s->channels.end(), channels);
  g_bassError = BASS_OK;
  return static_cast<DWORD>(s->channels.size());
}

BOOL BASS_SampleStop(HSAMPLE handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  SampleRecord* s = FindSample(handle);
  if (!s) return Fail(BASS_ERROR_HANDLE);
  // A copy is iterated because each ReleaseSampleChannel erases from s->channels.
  const std::vector<DWORD> channels = s->channels;
  for (DWORD c : channels) ReleaseSampleChannel(c);
  return Succeed();
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  if (!Mixer().initialised) return FailHandle(BASS_ERROR_INIT);
  Bytes bytes = ReadInput(mem, file, offset, length);
  if (!bytes) return 0;
  int error = BASS_ERROR_FILEFORM;
  std::unique_ptr<AudioSource> source = OpenStreamSource(std::move(bytes), &error);
  if (!source) return FailHandle(error);
  g_bassError = BASS_OK;
  // Only the loop bit is kept; other flags such as BASS_STREAM_AUTOFREE have no effect.
  return AddChannel(ObjectKind::kStream, std::move(source), flags & BASS_SAMPLE_LOOP, 0);
}

BOOL BASS_StreamFree(HSTREAM handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  MixerObject* o = Find(handle);
  // A handle of another kind is refused, so a sample or music cannot be freed through this call.
  if (!o || o->kind != ObjectKind::kStream) return Fail(BASS_ERROR_HANDLE);
  Mixer().objects.erase(handle);
  return Succeed();
}

HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  if (!Mixer().initialised) return FailHandle(BASS_ERROR_INIT);
  Bytes bytes = ReadInput(mem, file, offset, length);
  if (!bytes) return 0;
  int error = BASS_ERROR_FILEFORM;
  // Modules play at the output rate; a frequency argument does not change that.
  std::unique_ptr<AudioSource> source = OpenModuleSource(bytes->data(), bytes->size(), kOutputRate,
                                                         (flags & BASS_MUSIC_LOOP) != 0, &error);
  if (!source) return FailHandle(error);
  g_bassError = BASS_OK;
  return AddChannel(ObjectKind::kMusic, std::move(source), flags & BASS_MUSIC_LOOP, 0);
}

BOOL BASS_MusicFree(HMUSIC handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  MixerObject* o = Find(handle);
  if (!o || o->kind != ObjectKind::kMusic) return Fail(BASS_ERROR_HANDLE);
  Mixer().objects.erase(handle);
  return Succeed();
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) return Fail(BASS_ERROR_HANDLE);
  if (!Mixer().initialised) return Fail(BASS_ERROR_INIT);
  // A playing channel only unpauses without restart, keeping its position.
  if (c->playing && !restart) {
    c->paused = false;
    return Succeed();
  }
  // The sound rewinds on restart or when the channel never started or ran to its end; a channel
  // stopped by BASS_ChannelStop resumes from where it was.
  if (!Prime(*c, restart || !c->started)) {
    // Nothing to play: a sample channel goes, a stream or music reads stopped.
    c->playing = false;
    // Find cannot fail here, as c was found for the same handle above.
    if (Find(handle)->kind == ObjectKind::kSampleChannel) ReleaseSampleChannel(handle);
    return Fail(BASS_ERROR_NOPLAY);
  }
  c->playing = true;
  c->paused = false;
  c->started = true;
  // Each successful play takes a new, higher order, which OVER_POS uses to find the channel played
  // longest.
  c->playOrder = ++Mixer().playCounter;
  return Succeed();
}

BOOL BASS_ChannelStop(DWORD handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  MixerObject* o = Find(handle);
  if (!o || !o->channel) return Fail(BASS_ERROR_HANDLE);
  // A stopped sample channel is removed, so its handle goes stale; a stream or music stays and
  // keeps its position.
  if (o->kind == ObjectKind::kSampleChannel) {
    ReleaseSampleChannel(handle);
  } else {
    o->channel->playing = false;
    o->channel->paused = false;
  }
  return Succeed();
}

BOOL BASS_ChannelPause(DWORD handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) return Fail(BASS_ERROR_HANDLE);
  // A stopped channel cannot be paused.
  if (!c->playing) return Fail(BASS_ERROR_NOPLAY);
  c->paused = true;
  return Succeed();
}

DWORD BASS_ChannelIsActive(DWORD handle) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) {
    g_bassError = BASS_ERROR_HANDLE;
    return BASS_ACTIVE_STOPPED;
  }
  g_bassError = BASS_OK;
  if (!c->playing) return BASS_ACTIVE_STOPPED;
  // Global BASS_Pause makes every playing channel read as paused, without touching its own paused
  // flag.
  if (c->paused || Mixer().outputPaused) return BASS_ACTIVE_PAUSED;
  return BASS_ACTIVE_PLAYING;
}

BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) return Fail(BASS_ERROR_HANDLE);
  // A NaN fails this comparison and is refused before any clamp.
  if (!(value == value)) return Fail(BASS_ERROR_ILLPARAM);
  switch (attrib) {
    case BASS_ATTRIB_VOL:
      c->volume = std::clamp(value, 0.0f, 1.0f);
      return Succeed();
    case BASS_ATTRIB_FREQ:
      // 0 means the default rate; any other value is clamped to [kMinRate, kMaxRate].
      c->freq = value == 0.0f
                    ? static_cast<float>(c->defaultFreq)
                    : std::clamp(value, static_cast<float>(kMinRate), static_cast<float>(kMaxRate));
      return Succeed();
    case BASS_ATTRIB_PAN:
      c->pan = std::clamp(value, -1.0f, 1.0f);
      return Succeed();
    default:
      return Fail(BASS_ERROR_ILLTYPE);
  }
}

BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) return Fail(BASS_ERROR_HANDLE);
  if (!value) return Fail(BASS_ERROR_ILLPARAM);
  switch (attrib) {
    case BASS_ATTRIB_VOL:
      *value = c->volume;
      return Succeed();
    case BASS_ATTRIB_FREQ:
      *value = c->freq;
      return Succeed();
    case BASS_ATTRIB_PAN:
      *value = c->pan;
      return Succeed();
    default:
      return Fail(BASS_ERROR_ILLTYPE);
  }
}

DWORD BASS_ChannelFlags(DWORD handle, DWORD flags, DWORD mask) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) {
    g_bassError = BASS_ERROR_HANDLE;
    return static_cast<DWORD>(-1);
  }
  // Only the loop bit can change: mask 0xFFFFFFFF with flags 0 clears looping and leaves every
  // other bit.
  const DWORD changeable = mask & BASS_SAMPLE_LOOP;
  c->flags = (c->flags & ~changeable) | (flags & changeable);
  // The source is told too, so looping follows the new flag.
  c->source->SetLoop((c->flags & BASS_SAMPLE_LOOP) != 0);
  g_bassError = BASS_OK;
  return c->flags;
}

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info) {
  using namespace platform::bass;
  Guard guard(Mixer().lock);
  ChannelRecord* c = FindChannel(handle);
  if (!c) return Fail(BASS_ERROR_HANDLE);
  if (!info) return Fail(BASS_ERROR_ILLPARAM);
  *info = BASS_CHANNELINFO{};
  // Reports the rate at creation, not the current BASS_ATTRIB_FREQ value.
  info->freq = c->defaultFreq;
  info->chans = c->source->chans;
  info->flags = c->flags;
  info->ctype = c->source->ctype;
  info->origres = c->source->origres;
  info->sample = c->sample;
  return Succeed();
}
