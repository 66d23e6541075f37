/*
 * Drives named sounds through the single audio object, one frame at a time. Init takes a
 * SoundMap's lists, caches music and sting samples when the map asks, sizes one slot per sound and
 * loop, and starts the first track. Requests only mark slots. Update then moves the music chain
 * on, restarts ended loops that still hold references, and plays the pending one-shots. The play,
 * loop and Update calls return at once while no map is set.
 */
#include "audio/audio_manager.h"

#include <memory>

#include "app/app_base.h"
#include "app/window_handler.h"
#include "audio/audio.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/string_util.h"

namespace audio {

// The name getter is called through the member pointer, so a map's own override is what gets
// compared. The scan is linear and ignores case, and the first match wins. A count of 0 or less
// also returns 0.
int SoundMap::FindIndex(int count, std::string (SoundMap::*nameOf)(int), SoundMap* map,
                        const std::string& name) {
  for (int i = 0; i < count; ++i) {
    if (util::EqualsNoCase((map->*nameOf)(i), name)) return i;
  }
  return 0;
}

int SoundMap::FindMusic(const std::string& name) {
  return FindIndex(GetMusicCount(), &SoundMap::GetMusicName, this, name);
}
int SoundMap::FindSting(const std::string& name) {
  return FindIndex(GetStingCount(), &SoundMap::GetStingName, this, name);
}
int SoundMap::FindSound(const std::string& name) {
  return FindIndex(GetSoundCount(), &SoundMap::GetSoundName, this, name);
}
int SoundMap::FindLoop(const std::string& name) {
  return FindIndex(GetLoopCount(), &SoundMap::GetLoopName, this, name);
}

namespace {

std::unique_ptr<AudioManager>& ManagerSlot() {
  static std::unique_ptr<AudioManager> manager;
  return manager;
}

// The volume is truncated before the test, so 4.9 becomes 4 and counts as off, while 5.0 counts as
// on.
bool VolumeOn(float volume) {
  return static_cast<int>(volume) >= AudioManager::kVolumeFloor;
}

}  // namespace

AudioManager& AudioManager::Instance() {
  std::unique_ptr<AudioManager>& slot = ManagerSlot();
  if (!slot) slot = std::make_unique<AudioManager>();
  return *slot;
}

void AudioManager::ResetInstance() {
  ManagerSlot().reset();
}

AudioManager::~AudioManager() {
  if (ownsMap_) delete map_;
}

// Stings use this path too. With the defaults, "theme" becomes "sounds/theme.ogg".
std::string AudioManager::ResolvePath(const std::string& name) {
  return map_->GetMusicFolder() + name + map_->GetExtension();
}

bool AudioManager::SoundIndexValid(int index) const {
  return index >= 0 && index < static_cast<int>(sounds_.size());
}

bool AudioManager::LoopIndexValid(int index) const {
  return index >= 0 && index < static_cast<int>(loops_.size());
}

void AudioManager::Init(SoundMap* map, bool ownsMap, bool musicOn) {
  musicOn_ = musicOn;
  if (!map) return;
  // A null map only stores musicOn. An owned previous map is deleted only when a different map
  // replaces it, so initialising again with the same map keeps it alive.
  if (ownsMap_ && map_ != map) delete map_;
  map_ = map;
  ownsMap_ = ownsMap;
  cacheMusic_ = map->CacheMusic();
  preloadBank_ = map->PreloadBank();
  const int musicCount = map->GetMusicCount();
  const int stingCount = map->GetStingCount();
  const int soundCount = map->GetSoundCount();
  const int loopCount = map->GetLoopCount();

  Audio& audio = Audio::Instance();
  // With the defaults the bank path is "sounds/soundbank.lua".
  audio.Init(map->GetSoundFolder() + map->GetBankFile(), preloadBank_);
  // The running application's store.
  if (GameRMS* rms = GameRMS::Instance()) {
    const RMSRecord& record = rms->GetRecord();
    // This comes after the audio Init because BassAudio ignores a music volume until its device
    // has started.
    audio.SetMusicVolume(static_cast<int>(record.musicVolume));
    audio.SetSfxVolume(static_cast<int>(record.soundVolume));
    VLOG(MSG_INIT, "Audio Manager Init");
  }

  musicSamples_.clear();
  stingSamples_.clear();
  // A file that fails to load leaves 0 in its place, so the indices still match the map's list.
  if (musicCount > 0 && cacheMusic_) {
    for (int i = 0; i < musicCount; ++i) {
      musicSamples_.push_back(
          audio.GetSample(ResolvePath(map->GetMusicName(i)), map->IsMusicLooped(i)));
    }
  }
  if (stingCount > 0 && cacheMusic_) {
    for (int i = 0; i < stingCount; ++i) {
      stingSamples_.push_back(audio.GetSample(ResolvePath(map->GetStingName(i)), false));
    }
  }
  sounds_.assign(soundCount > 0 ? soundCount : 0, SoundSlot{});
  loops_.assign(loopCount > 0 ? loopCount : 0, LoopSlot{});

  // This plays directly, not through SelectMusic, whose same-index check would skip a start track
  // equal to a currentMusic_ left by an earlier Init.
  if (musicCount > 0 && musicOn_) {
    const int start = map->GetStartMusic();
    PlayMusicIndex(start);
    currentMusic_ = start;
  }
  VLOG(MSG_INIT, "Audio Manager Cache Complete");
}

// With cached music, an index outside the list plays sample 0 and gets no channel. Otherwise the
// map's name is resolved and played as a file. grace_ gives the new channel a second before Update
// judges it ended.
void AudioManager::PlayMusicIndex(int index) {
  Audio& audio = Audio::Instance();
  const bool loop = map_->IsMusicLooped(index);
  if (cacheMusic_ && !musicSamples_.empty()) {
    const uint32_t sample = index >= 0 && index < static_cast<int>(musicSamples_.size())
                                ? musicSamples_[index]
                                : 0;
    musicChannel_ = audio.PlayMusicSample(sample, 1.0f, loop);
  } else {
    musicChannel_ = audio.PlayMusic(ResolvePath(map_->GetMusicName(index)), 1.0f, loop);
  }
  grace_ = kGraceTime;
  musicOn_ = true;
}

// The sting takes over musicChannel_. stingRunning_ is set only when a channel came back, so a
// failed sting never reaches AfterSting.
void AudioManager::PlayStingIndex(int index) {
  Audio& audio = Audio::Instance();
  const bool cached = index >= 0 && index < static_cast<int>(stingSamples_.size()) &&
                      stingSamples_[index] != 0;
  if (cached) {
    musicChannel_ = audio.PlayMusicSample(stingSamples_[index], 1.0f, false);
  } else {
    musicChannel_ = audio.PlayMusic(ResolvePath(map_->GetStingName(index)), 1.0f, false);
  }
  if (musicChannel_ != 0) stingRunning_ = true;
  grace_ = kGraceTime;
}

void AudioManager::PlayCurrentMusic() {
  PlayMusicIndex(currentMusic_);
}

// Asking for the current index again does nothing, so the track is not restarted. When play is
// false or the music is below the floor, the index is only remembered, and Update's chain picks it
// up later through NextMusic.
void AudioManager::SelectMusic(int index, bool play) {
  if (index == currentMusic_) return;
  currentMusic_ = index;
  musicOn_ = true;
  if (play && VolumeOn(Audio::Instance().GetMusicVolume())) {
    stingRunning_ = false;
    PlayMusicIndex(index);
  }
}

bool AudioManager::IsMusicPlaying() {
  return musicOn_ && musicChannel_ != 0 && Audio::Instance().IsPlaying(musicChannel_);
}

void AudioManager::SetMusicTrack(const std::string& name, bool play) {
  if (!map_) return;
  SelectMusic(map_->FindMusic(name), play);
}

void AudioManager::PlayMusic(const std::string& name) {
  if (!map_) return;
  PlayStingIndex(map_->FindSting(name));
}

// A non-immediate request is dropped while the slot's last playback still has a channel and guard
// time left. Requests made within one frame merge into one playback at the last volume given. An
// immediate request flushes every pending slot.
void AudioManager::QueueSound(int index, bool immediate, float volume) {
  if (!SoundIndexValid(index)) return;
  SoundSlot& slot = sounds_[index];
  if (!immediate && repeatGuard_ > 0.0f && slot.channel != 0 && slot.guard > 0.0f) return;
  ++slot.pending;
  slot.volume = volume;
  if (immediate) FlushSounds();
}

void AudioManager::PlaySound(const std::string& name, bool immediate) {
  if (!map_) return;
  QueueSound(map_->FindSound(name), immediate, 1.0f);
}

void AudioManager::PlaySoundVolume(const std::string& name, float volume, bool immediate) {
  // The negated test also turns away NaN.
  if (!map_ || !(volume > 0.0f)) return;
  QueueSound(map_->FindSound(name), immediate, volume);
}

// A refused play leaves channel 0, so its guard blocks nothing. A bank name plays at the variant's
// own bias, so slot.volume counts only for names played as files.
void AudioManager::FlushSounds() {
  Audio& audio = Audio::Instance();
  for (size_t i = 0; i < sounds_.size(); ++i) {
    SoundSlot& slot = sounds_[i];
    if (slot.pending <= 0) continue;
    slot.channel = audio.PlaySample(map_->GetSoundName(static_cast<int>(i)), slot.volume);
    slot.pending = 0;
    slot.guard = repeatGuard_;
  }
}

// Each start adds a reference. Only a start that finds no channel plays and sets the volume. A
// refused play leaves channel 0 for Update to retry.
void AudioManager::StartLoopIndex(int index, float volume) {
  if (!LoopIndexValid(index)) return;
  LoopSlot& slot = loops_[index];
  ++slot.references;
  if (slot.channel == 0) {
    slot.volume = volume;
    slot.channel = Audio::Instance().PlaySample(map_->GetLoopName(index), volume);
  }
}

// For example, two StartLoop calls need two StopLoop calls, or one forced stop, before the channel
// stops.
void AudioManager::StopLoopIndex(int index, bool force) {
  if (!LoopIndexValid(index)) return;
  LoopSlot& slot = loops_[index];
  if (force) {
    slot.references = 0;
  } else if (slot.references > 0) {
    --slot.references;
  }
  if (slot.references < 1 && slot.channel != 0) {
    Audio::Instance().StopChannel(slot.channel);
    slot.channel = 0;
  }
}

void AudioManager::StartLoop(const std::string& name) {
  if (!map_) return;
  StartLoopIndex(map_->FindLoop(name), 1.0f);
}

void AudioManager::StopLoop(const std::string& name, bool force) {
  if (!map_) return;
  StopLoopIndex(map_->FindLoop(name), force);
}

// Only the device volume changes. slot.volume is kept, so a restart or a refresh goes back to it.
void AudioManager::SetLoopVolume(const std::string& name, float volume) {
  if (!map_) return;
  const int index = map_->FindLoop(name);
  if (!LoopIndexValid(index) || loops_[index].channel == 0) return;
  Audio::Instance().SetVolume(loops_[index].channel, volume * loops_[index].volume);
}

void AudioManager::MuteLoops(bool mute) {
  if (!map_) return;
  for (LoopSlot& slot : loops_) {
    if (slot.channel != 0) {
      Audio::Instance().SetVolume(slot.channel, slot.volume * (mute ? 0.0f : 1.0f));
    }
  }
}

void AudioManager::RefreshLoopVolumes() {
  if (!map_) return;
  for (LoopSlot& slot : loops_) {
    if (slot.channel != 0) Audio::Instance().SetVolume(slot.channel, slot.volume);
  }
}

// Without a focused, running window nothing advances: grace and guard times freeze, and queued
// sounds wait.
void AudioManager::Update(float dt) {
  AppBase* app = map_ ? AppBase::Get() : nullptr;
  if (!app) return;
  const WindowHandler* handler = app->GetWindowHandler();
  if (!handler || !handler->windowHasFocus || handler->quit) return;
  Audio& audio = Audio::Instance();
  const bool effectsOn = VolumeOn(audio.GetSfxVolume());
  const bool musicAudible = VolumeOn(audio.GetMusicVolume());

  if (musicOn_) {
    if (grace_ > 0.0f) grace_ -= dt;
    // An ended sting hands the index to AfterSting. The next frame then calls NextMusic and plays
    // on, just as an ended track does at once. A track that fails to start is tried again each
    // time the grace second runs out.
    if (grace_ <= 0.0f && !IsMusicPlaying()) {
      if (stingRunning_) {
        map_->AfterSting(currentMusic_);
        stingRunning_ = false;
      } else if (musicAudible) {
        map_->NextMusic(currentMusic_);
        PlayCurrentMusic();
      } else {
        musicChannel_ = 0;
      }
    }
  } else {
    musicChannel_ = 0;
  }

  // A loop is a one-shot playback started again whenever it has ended, for as long as it
  // holds references; while effects are off it stays silent.
  for (size_t i = 0; i < loops_.size(); ++i) {
    LoopSlot& slot = loops_[i];
    const bool ended = slot.channel != 0 && !audio.IsPlaying(slot.channel);
    const bool wanted = slot.channel == 0 && slot.references > 0;
    if (ended) {
      slot.channel = effectsOn ? audio.PlaySample(map_->GetLoopName(static_cast<int>(i)),
                                                  slot.volume)
                               : 0;
    } else if (wanted && effectsOn) {
      slot.channel = audio.PlaySample(map_->GetLoopName(static_cast<int>(i)), slot.volume);
    }
  }

  FlushSounds();

  // A sound flushed this frame starts its guard at 0.5 minus dt, about 0.483 at 60 frames a
  // second.
  for (SoundSlot& slot : sounds_) {
    if (slot.channel != 0 && !audio.IsPlaying(slot.channel)) slot.channel = 0;
    if (slot.guard > 0.0f) slot.guard -= dt;
  }
}

}  // namespace audio
