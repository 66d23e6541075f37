// The one audio object: sound-effect and music volumes, a cache of loaded samples keyed by
// file name, the names that failed to load, the sound bank and the current music. The
// device work is done by the one implementation, BassAudio; audio failures are silent for
// the caller (0 for a channel, a sample id or a music handle means nothing happened).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/named_set.h"

namespace vfs {
struct FileData;
}

namespace audio {

class AudioSet;

// One cached sample.
struct Sample {
  bool loop = false;     // the loop flag it was loaded with
  uint32_t handle = 0;   // device sample; 0 while its data is unloaded (FreeIdleSamples)
  uint32_t id = 0;       // case-folded hash of the file name; what callers hold
  std::string fileName;  // the name it was opened under, to reload the data
};

class Audio {
 public:
  // Presence under a name marks the file as failed for the rest of the run.
  struct BrokenSamples {};

  static constexpr float kDefaultVolume = 70.0f;
  static constexpr float kSfxScale = 0.6f;
  // Play requests whose volume product is at or below this are refused.
  static constexpr float kVolumeFloor = 5.0f;

  // The one BassAudio, made on first use and destroyed at program exit.
  static Audio& Instance();
  // Destroys the instance (releasing the device when it was started), so the next
  // Instance() builds a fresh one in its construction state. For tests.
  static void ResetInstance();
  // Puts another audio object in place of the running one and hands that one back (null
  // when none was made yet). For tests.
  static std::unique_ptr<Audio> Replace(std::unique_ptr<Audio> audio);

  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Keeps the bank path and, when it is not empty, makes and loads the sound bank.
  virtual void Init(const std::string& bankPath, bool preloadBank);
  virtual void Shutdown() = 0;
  virtual void Update(float dt);
  // The cached id, or loads the file; 0 for a failed (and then remembered) name.
  virtual uint32_t GetSample(const std::string& fileName, bool loop);
  // Stops the music.
  virtual void Close();
  // Returns the music handle; the playing one unchanged when the same name plays already.
  virtual uint32_t PlayMusic(const std::string& name, float volume, bool loop) = 0;
  virtual uint32_t PlayMusicSample(uint32_t id, float volume, bool loop);
  // A bank name first, then a sample file; the channel or 0.
  virtual uint32_t PlaySample(const std::string& name, float volume);
  virtual uint32_t LoadSample(vfs::FileData& file, bool loop) = 0;
  virtual uint32_t PlaySampleById(uint32_t id, float volume) = 0;
  // The channel's natural rate times |factor|, within the device's rate range.
  virtual void SetPitch(uint32_t channel, float factor) = 0;
  virtual void SetVolume(uint32_t channel, float volume) = 0;
  // Paused and stalled channels count as playing; channel 0 never plays.
  virtual bool IsPlaying(uint32_t channel) = 0;
  virtual void StopChannel(uint32_t channel) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;
  // Bytes of sample data; 0 for an unknown id.
  virtual uint32_t GetSampleLength(uint32_t id) = 0;
  virtual void SetSfxVolume(int volume);
  virtual void SetMusicVolume(int volume);
  // Releases the data of samples none of whose channels plays; they reload on next use.
  virtual void FreeIdleSamples();

  bool IsInitialised() const { return initialised_; }
  float GetSfxVolume() const { return sfxVolume_; }
  float GetMusicVolume() const { return musicVolume_; }
  float GetMusicScale() const { return musicScale_; }
  uint32_t GetMusicHandle() const { return music_; }
  const std::string& GetMusicName() const { return musicName_; }
  const std::string& GetBankPath() const { return bankPath_; }
  AudioSet* GetAudioSet() const { return set_.get(); }
  bool IsStreamMode() const { return streamMode_; }
  const num::NamedSet<Sample*>& GetSamples() const { return samples_; }
  bool IsBroken(const std::string& fileName) const { return broken_.Contains(fileName); }
  Sample* FindSampleById(uint32_t id) const { return samples_.FindKey(id); }

 protected:
  Audio();

  void MarkBroken(const std::string& fileName);

  std::string bankPath_;
  uint32_t music_ = 0;
  std::unique_ptr<AudioSet> set_;
  float sfxVolume_ = kDefaultVolume;
  float musicVolume_ = kDefaultVolume;
  std::string musicName_;
  float sfxScale_ = kSfxScale;
  float musicScale_ = 1.0f;
  num::NamedSet<Sample*> samples_{true};
  num::NamedSet<BrokenSamples*> broken_{true};
  bool initialised_ = false;
  bool streamMode_ = true;
};

// Pauses every channel when the window loses the focus and resumes them when it gets it back;
// the application adds it to its window handler's focus hooks.
void PauseOnFocusLoss(bool gained);

}  // namespace audio
