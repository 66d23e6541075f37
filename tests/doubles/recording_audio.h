// A recording stand-in for the one audio object while alive: plays, stops, updates, the
// close, the volumes and the focus pauses are kept as lines ("play name 1", "stop 2",
// "update 0.1", "close", "music volume 40", "sfx volume 30", "pause", "resume"); plays answer
// channels from 1 up, music handles from 1001. The previous audio object comes back when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"

namespace audio {

class RecordingAudio : public Audio {
 public:
  RecordingAudio() = default;

  void Shutdown() override {}
  void Update(float dt) override;
  void Close() override;
  uint32_t PlayMusic(const std::string& name, float volume, bool loop) override;
  uint32_t PlaySample(const std::string& name, float volume) override;
  uint32_t LoadSample(vfs::FileData& file, bool loop) override;
  uint32_t PlaySampleById(uint32_t id, float volume) override;
  void SetPitch(uint32_t, float) override {}
  void SetVolume(uint32_t, float) override {}
  bool IsPlaying(uint32_t) override { return false; }
  void StopChannel(uint32_t channel) override;
  void StopMusic() override {}
  void PauseAll() override;
  void ResumeAll() override;
  uint32_t GetSampleLength(uint32_t) override { return 0; }
  void SetSfxVolume(int volume) override;
  void SetMusicVolume(int volume) override;

  std::vector<std::string> calls;
  // Told each line as it is recorded (tests that keep one journal of everything).
  std::function<void(const std::string& line)> onCall;
  // The lines that start with this word ("play", "update", ...).
  std::vector<std::string> Calls(const std::string& word) const;

 private:
  void Note(const std::string& line) {
    calls.push_back(line);
    if (onCall) onCall(line);
  }
  uint32_t nextChannel_ = 1;
  uint32_t nextMusic_ = 1001;  // apart from the channels
};

// Puts a RecordingAudio in place of the audio object for its lifetime.
class ScopedRecordingAudio {
 public:
  ScopedRecordingAudio();
  ~ScopedRecordingAudio();
  ScopedRecordingAudio(const ScopedRecordingAudio&) = delete;
  ScopedRecordingAudio& operator=(const ScopedRecordingAudio&) = delete;

  RecordingAudio& operator*() { return *audio_; }
  RecordingAudio* operator->() { return audio_; }
  const RecordingAudio* operator->() const { return audio_; }

 private:
  RecordingAudio* audio_;
  std::unique_ptr<Audio> previous_;
};

}  // namespace audio
