// The named-sound front end over the audio object: music tracks played as a chain, stings
// that interrupt it, one-shot sounds merged per frame with a repeat guard, and loops kept
// alive while anyone holds a reference. The lists and their names come from a sound map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// What sounds exist and where their files are. A Find answers 0 for an unknown name, so an
// unknown name addresses the first entry of its list; it never answers past its list.
class SoundMap {
 public:
  virtual ~SoundMap() = default;
  virtual int GetStartMusic() { return 0; }
  virtual std::string GetSoundFolder() { return "sounds/"; }
  virtual std::string GetMusicFolder() { return GetSoundFolder(); }
  virtual std::string GetBankFile() { return "soundbank.lua"; }
  virtual std::string GetExtension() { return ".ogg"; }
  virtual bool IsMusicLooped(int /*index*/) { return false; }
  virtual bool CacheMusic() { return false; }
  virtual bool PreloadBank() { return false; }
  virtual int GetMusicCount() = 0;
  virtual int GetStingCount() = 0;
  virtual int GetSoundCount() = 0;
  virtual int GetLoopCount() = 0;
  // Empty for an index outside the list.
  virtual std::string GetMusicName(int index) = 0;
  virtual std::string GetStingName(int index) = 0;
  virtual std::string GetSoundName(int index) = 0;
  virtual std::string GetLoopName(int index) = 0;
  // May replace the current music index when a track has ended.
  virtual void NextMusic(int& /*index*/) {}
  // May replace the current music index when a sting has ended.
  virtual void AfterSting(int& /*index*/) {}
  virtual int FindMusic(const std::string& name);
  virtual int FindSting(const std::string& name);
  virtual int FindSound(const std::string& name);
  virtual int FindLoop(const std::string& name);

 protected:
  // The first index whose name equals the name ignoring case; 0 when none does.
  static int FindIndex(int count, std::string (SoundMap::*nameOf)(int), SoundMap* map,
                       const std::string& name);
};

class AudioManager {
 public:
  struct SoundSlot {
    uint32_t channel = 0;
    int pending = 0;
    float volume = 0.0f;
    float guard = 0.0f;  // seconds left in which a non-immediate request is refused
  };
  struct LoopSlot {
    uint32_t channel = 0;
    int references = 0;
    float volume = 0.0f;
  };

  static constexpr int kVolumeFloor = 5;
  static constexpr float kGraceTime = 1.0f;
  static constexpr float kRepeatGuard = 0.5f;

  static AudioManager& Instance();
  // Forgets the sound map and every slot, so the next Init starts afresh. For tests.
  static void ResetInstance();

  AudioManager() = default;
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  void Init(SoundMap* map, bool ownsMap, bool musicOn);
  void Update(float dt);
  void SetMusicTrack(const std::string& name, bool play);
  // Plays the named sting on the music channel.
  void PlayMusic(const std::string& name);
  void PlaySound(const std::string& name, bool immediate);
  void PlaySoundVolume(const std::string& name, float volume, bool immediate);
  void StartLoop(const std::string& name);
  void StopLoop(const std::string& name, bool force);
  void SetLoopVolume(const std::string& name, float volume);
  void MuteLoops(bool mute);
  void RefreshLoopVolumes();

  SoundMap* GetSoundMap() const { return map_; }
  uint32_t GetMusicChannel() const { return musicChannel_; }
  int GetCurrentMusic() const { return currentMusic_; }
  bool IsMusicOn() const { return musicOn_; }
  bool IsStingRunning() const { return stingRunning_; }
  float GetGraceTime() const { return grace_; }
  const std::vector<SoundSlot>& GetSoundSlots() const { return sounds_; }
  const std::vector<LoopSlot>& GetLoopSlots() const { return loops_; }

 private:
  void PlayMusicIndex(int index);
  bool IsMusicPlaying();
  void SelectMusic(int index, bool play);
  void PlayStingIndex(int index);
  void PlayCurrentMusic();
  void QueueSound(int index, bool immediate, float volume);
  void StartLoopIndex(int index, float volume);
  void StopLoopIndex(int index, bool force);
  void FlushSounds();
  std::string ResolvePath(const std::string& name);
  bool SoundIndexValid(int index) const;
  bool LoopIndexValid(int index) const;

  SoundMap* map_ = nullptr;
  std::vector<uint32_t> musicSamples_;
  std::vector<uint32_t> stingSamples_;
  uint32_t musicChannel_ = 0;
  int currentMusic_ = -1;
  float grace_ = 0.0f;
  float repeatGuard_ = kRepeatGuard;
  bool stingRunning_ = false;
  bool musicOn_ = false;
  bool cacheMusic_ = false;
  bool preloadBank_ = false;
  std::vector<SoundSlot> sounds_;
  std::vector<LoopSlot> loops_;
  bool ownsMap_ = false;
};

}  // namespace audio
