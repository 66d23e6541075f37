// The audio object over the BASS library.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "audio/audio.h"

namespace vfs {
struct FileData;
}

namespace audio {

class BassAudio : public Audio {
 public:
  // What the music handle is; each kind is released its own way.
  enum class MusicKind { kNone, kStream, kTracker, kSample };

  static constexpr uint32_t kMaxPlaybacks = 10;
  static constexpr uint32_t kOutputRate = 44100;

  BassAudio();
  ~BassAudio() override;

  void Init(const std::string& bankPath, bool preloadBank) override;
  void Shutdown() override;
  uint32_t PlayMusic(const std::string& name, float volume, bool loop) override;
  uint32_t PlayMusicSample(uint32_t id, float volume, bool loop) override;
  uint32_t LoadSample(vfs::FileData& file, bool loop) override;
  uint32_t PlaySampleById(uint32_t id, float volume) override;
  void SetPitch(uint32_t channel, float factor) override;
  void SetVolume(uint32_t channel, float volume) override;
  bool IsPlaying(uint32_t channel) override;
  void StopChannel(uint32_t channel) override;
  void StopMusic() override;
  void PauseAll() override;
  void ResumeAll() override;
  uint32_t GetSampleLength(uint32_t id) override;
  void SetMusicVolume(int volume) override;
  void FreeIdleSamples() override;

  MusicKind GetMusicKind() const { return musicKind_; }
  bool IsMusicStream() const { return musicKind_ == MusicKind::kStream; }
  // Whether the current stream plays from memory (a file found only inside an archive).
  bool IsMusicFromMemory() const { return musicData_ != nullptr; }

 private:
  // The sample with its data loaded again when it was freed; none when unknown or when the
  // reload fails.
  Sample* FindLoaded(uint32_t id);
  uint32_t StartStream(const std::string& name, bool loop);
  void ReportBadMusic(const std::string& name, const char* what);

  MusicKind musicKind_ = MusicKind::kNone;
  // The file a memory stream plays from; it must live as long as the stream.
  std::unique_ptr<vfs::FileData> musicData_;
  // Music files already told as unplayable (lower case).
  std::set<std::string> badMusicTold_;
  // A missing sound device is told once, however often the sound system is started.
  bool noDeviceTold_ = false;
};

}  // namespace audio
