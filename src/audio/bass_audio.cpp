/*
 * Implements the audio object on the BASS library. Samples are loaded from file data and cached by
 * name key. Their data can be freed when idle and is reloaded from the file on next use. music_
 * holds one handle at a time, of one of three kinds: a stream from a loose file or from memory
 * kept in musicData_, a tracker module, or a channel of a cached sample. StopMusic frees whatever
 * that kind owns. The device calls do nothing and answer 0 or false until Init has started the
 * device.
 */
#include "audio/bass_audio.h"

#include <cmath>
#include <vector>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "platform/bass/bass.h"

namespace audio {

namespace {

constexpr DWORD kBassStreamMusicFlags = BASS_MUSIC_RAMPS;
constexpr DWORD kBassTrackerFlags = BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS;

// The extension is compared lower-cased and without its dot. Any other extension goes to the
// tracker loader.
bool IsStreamExtension(const std::string& ext) {
  return ext == "ogg" || ext == "mp3" || ext == "wav";
}

HSAMPLE LoadBassSample(const uint8_t* data, uint32_t size, bool loop) {
  return BASS_SampleLoad(TRUE, data, 0, size, BassAudio::kMaxPlaybacks,
                         loop ? BASS_SAMPLE_LOOP : 0);
}

}  // namespace

BassAudio::BassAudio() = default;

BassAudio::~BassAudio() {
  // A memory stream reads its file while it plays: end it before the file goes.
  if (musicData_ && musicKind_ == MusicKind::kStream && initialised_) BASS_StreamFree(music_);
}

// On failure initialised_ stays false and Audio::Init is skipped, so no bank is loaded. The
// no-device line is logged once per object.
void BassAudio::Init(const std::string& bankPath, bool preloadBank) {
  if (!BASS_Init(1, kOutputRate, 0, 0, nullptr)) {
    VLOG(MSG_WARNING, "Unable to load BASS sound system!");
    // The line above names the library; a player needs to hear why the game is silent.
    const int error = BASS_ErrorGetCode();
    if ((error == BASS_ERROR_DRIVER || error == BASS_ERROR_DEVICE) && !noDeviceTold_) {
      noDeviceTold_ = true;
      VLOG(MSG_WARNING, "No sound device was found: the game plays without sound");
    }
    return;
  }
  initialised_ = true;
  Audio::Init(bankPath, preloadBank);
}

// Sample records stay with handle 0, so after a restart their data reloads from the file name.
// musicData_ goes only after BASS_Free.
void BassAudio::Shutdown() {
  if (initialised_) BASS_Free();
  initialised_ = false;
  // The device took every handle with it.
  music_ = 0;
  musicKind_ = MusicKind::kNone;
  musicData_.reset();
  for (auto& kv : samples_) kv.second->handle = 0;
}

// Id 0 never resolves. Freed data reloads with its original loop flag, and a file that is gone or
// no longer decodes gives null.
Sample* BassAudio::FindLoaded(uint32_t id) {
  Sample* s = samples_.FindKey(id);
  if (!s || id == 0) return nullptr;
  if (s->handle == 0) {
    vfs::FileData file;
    if (!vfs::FileSystem::Instance().Open(s->fileName, file)) return nullptr;
    s->handle = LoadBassSample(file.data, file.size, s->loop);
    if (s->handle == 0) return nullptr;
  }
  return s;
}

// Loading a name again keeps one record. The old handle is freed and the new record copied over
// it, so the old record now holds the new handle.
uint32_t BassAudio::LoadSample(vfs::FileData& file, bool loop) {
  if (!initialised_) return 0;
  const HSAMPLE handle = LoadBassSample(file.data, file.size, loop);
  if (handle == 0) return 0;
  auto sample = std::make_unique<Sample>();
  sample->loop = loop;
  sample->handle = handle;
  sample->fileName = file.name;
  sample->id = samples_.Key(file.name);
  const uint32_t id = sample->id;
  if (Sample* old = samples_.FindKey(id)) {
    // The same name loaded again: keep one record with the newest data.
    if (old->handle != 0) BASS_SampleFree(old->handle);
    *old = *sample;
    return id;
  }
  samples_.AddKey(id, std::move(sample));
  return id;
}

uint32_t BassAudio::PlaySampleById(uint32_t id, float volume) {
  // The floor applies to request times effects volume. For example, bias 0.1 at effects 70 gives 7
  // and plays, but at effects 50 gives 5 and is refused. The channel volume is volume × sfxScale_
  // × effects × 0.01, so 1 × 0.6 × 70 × 0.01 = 0.42.
  if (!initialised_ || volume * sfxVolume_ <= kVolumeFloor) return 0;
  Sample* s = FindLoaded(id);
  if (!s) return 0;
  const HCHANNEL channel = BASS_SampleGetChannel(s->handle, FALSE);
  if (channel == 0) return 0;
  BASS_ChannelSetAttribute(channel, BASS_ATTRIB_VOL, volume * sfxScale_ * sfxVolume_ * 0.01f);
  BASS_ChannelPlay(channel, TRUE);
  return channel;
}

void BassAudio::SetPitch(uint32_t channel, float factor) {
  if (!initialised_ || channel == 0) return;
  BASS_INFO info;
  BASS_CHANNELINFO chanInfo;
  if (!BASS_GetInfo(&info) || !BASS_ChannelGetInfo(channel, &chanInfo)) return;
  // A negative factor plays as its magnitude. The result is capped to 32 bits, then clamped to the
  // device range. For example, 1.2 on a 44100 Hz sample asks for 52920.
  const double wanted = std::fabs(static_cast<double>(factor)) * chanInfo.freq;
  uint32_t freq = wanted >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(wanted);
  if (freq < info.minrate) freq = info.minrate;
  if (freq > info.maxrate) freq = info.maxrate;
  BASS_ChannelSetAttribute(channel, BASS_ATTRIB_FREQ, static_cast<float>(freq));
}

void BassAudio::SetVolume(uint32_t channel, float volume) {
  if (!initialised_) return;
  BASS_ChannelSetAttribute(channel, BASS_ATTRIB_VOL, sfxScale_ * sfxVolume_ * volume * 0.01f);
}

bool BassAudio::IsPlaying(uint32_t channel) {
  if (!initialised_ || channel == 0) return false;
  return BASS_ChannelIsActive(channel) != BASS_ACTIVE_STOPPED;
}

void BassAudio::StopChannel(uint32_t channel) {
  if (IsPlaying(channel)) BASS_ChannelStop(channel);
}

// musicData_ is released only after the stream that reads it has been freed. musicName_ is kept.
void BassAudio::StopMusic() {
  if (!initialised_ || music_ == 0) return;
  BASS_ChannelStop(music_);
  // Streams and tracker modules own their data; a sample channel belongs to its sample.
  if (musicKind_ == MusicKind::kStream) {
    BASS_StreamFree(music_);
  } else if (musicKind_ == MusicKind::kTracker) {
    BASS_MusicFree(music_);
  }
  musicData_.reset();
  music_ = 0;
  musicKind_ = MusicKind::kNone;
}

void BassAudio::PauseAll() {
  if (initialised_) BASS_Pause();
}

void BassAudio::ResumeAll() {
  if (initialised_) BASS_Start();
}

uint32_t BassAudio::GetSampleLength(uint32_t id) {
  if (!initialised_) return 0;
  Sample* s = FindLoaded(id);
  if (!s) return 0;
  BASS_SAMPLE info;
  if (!BASS_SampleGetInfo(s->handle, &info)) return 0;
  return info.length;
}

// When the device is not started, the value is not stored either. Music volume is music ×
// musicScale_ × 0.01, so 70 × 1 × 0.01 = 0.7. The effects scale does not apply.
void BassAudio::SetMusicVolume(int volume) {
  if (!initialised_) return;
  Audio::SetMusicVolume(volume);
  if (music_ != 0) {
    BASS_ChannelSetAttribute(music_, BASS_ATTRIB_VOL, musicVolume_ * musicScale_ * 0.01f);
  }
}

// A sample is freed only when none of its channels is playing, paused or stalled, a music channel
// taken from it included.
void BassAudio::FreeIdleSamples() {
  if (!initialised_) return;
  for (auto& kv : samples_) {
    Sample* s = kv.second.get();
    if (s->handle == 0) continue;
    BASS_SAMPLE info;
    if (!BASS_SampleGetInfo(s->handle, &info)) continue;
    std::vector<HCHANNEL> channels(info.max + 1u, 0);
    const DWORD count = BASS_SampleGetChannels(s->handle, channels.data());
    bool busy = false;
    for (DWORD i = 0; i < count && i < channels.size(); ++i) busy = busy || IsPlaying(channels[i]);
    if (busy) continue;
    BASS_SampleFree(s->handle);
    s->handle = 0;
  }
}

void BassAudio::ReportBadMusic(const std::string& name, const char* what) {
  // Music that fails is tried again every second: one line per file is enough.
  if (!badMusicTold_.insert(util::ToLower(name)).second) return;
  VLOG(MSG_WARNING, "Music file " << name << " cannot be played: " << what);
}

// When there is no loose file, the data comes through the file system and musicData_ keeps it for
// the stream's life. The volume uses musicScale_, which is 1.0 until PlayMusicSample sets it.
uint32_t BassAudio::StartStream(const std::string& name, bool loop) {
  const DWORD flags = kBassStreamMusicFlags | (loop ? BASS_SAMPLE_LOOP : 0);
  HSTREAM stream = BASS_StreamCreateFile(FALSE, name.c_str(), 0, 0, flags);
  if (stream == 0) {
    // Not a loose file: music packed in a data archive plays from memory instead of
    // staying silent.
    auto file = std::make_unique<vfs::FileData>();
    if (!vfs::FileSystem::Instance().Open(name, *file)) {
      ReportBadMusic(name, "missing");
      return 0;
    }
    stream = BASS_StreamCreateFile(TRUE, file->data, 0, file->size, flags);
    if (stream == 0) {
      ReportBadMusic(name, "damaged or not a sound");
      return 0;
    }
    musicData_ = std::move(file);
  }
  music_ = stream;
  musicKind_ = MusicKind::kStream;
  BASS_ChannelPlay(stream, FALSE);
  SetMusicVolume(static_cast<int>(musicVolume_));
  return stream;
}

// If the same name is playing, compared ignoring case, its handle comes back without a restart. An
// empty name or a volume at the floor returns 0 and leaves the current music alone.
uint32_t BassAudio::PlayMusic(const std::string& name, float volume, bool loop) {
  if (!initialised_) return 0;
  if (IsPlaying(music_) && util::EqualsNoCase(name, musicName_)) return music_;
  if (name.empty() || musicVolume_ <= kVolumeFloor) return 0;

  const std::string ext = util::GetLowerExtension(name);
  if (IsStreamExtension(ext)) {
    if (music_ != 0) StopMusic();
    if (streamMode_) {
      StartStream(name, loop);
    } else {
      const uint32_t id = GetSample(name, loop);
      if (id != 0) PlayMusicSample(id, volume, loop);
    }
  } else {
    if (music_ != 0) StopMusic();
    vfs::FileData file;
    if (!vfs::FileSystem::Instance().Open(name, file)) {
      ReportBadMusic(name, "missing");
    } else {
      const HMUSIC handle = BASS_MusicLoad(TRUE, file.data, 0, file.size,
                                           kBassTrackerFlags | (loop ? BASS_MUSIC_LOOP : 0), 0);
      file.Release();
      if (handle != 0) {
        VLOG(MSG_COMMENT, "Playing music " << name);
        music_ = handle;
        musicKind_ = MusicKind::kTracker;
        SetMusicVolume(static_cast<int>(musicVolume_));
        BASS_ChannelPlay(handle, TRUE);
      } else {
        ReportBadMusic(name, "damaged or not a module");
      }
    }
  }
  // The name is stored even when nothing started. The shortcut above also needs a playing channel,
  // so a failed name is tried again.
  musicName_ = name;
  return music_;
}

// musicScale_ is stored before the floor check, so it also scales stream and module music played
// later. When called directly, this leaves musicName_ empty.
uint32_t BassAudio::PlayMusicSample(uint32_t id, float volume, bool loop) {
  if (!initialised_) return 0;
  musicScale_ = volume;
  if (musicVolume_ <= kVolumeFloor) return 0;
  if (music_ != 0) StopMusic();
  musicName_.clear();
  Sample* s = FindLoaded(id);
  if (!s) return 0;
  const HCHANNEL channel = BASS_SampleGetChannel(s->handle, FALSE);
  if (channel == 0) return 0;
  music_ = channel;
  musicKind_ = MusicKind::kSample;
  SetMusicVolume(static_cast<int>(musicVolume_));
  BASS_ChannelPlay(channel, TRUE);
  // The flag is set on the channel, so a sample cached without looping still loops as music.
  if (loop) BASS_ChannelFlags(channel, BASS_SAMPLE_LOOP, BASS_SAMPLE_LOOP);
  return channel;
}

}  // namespace audio
