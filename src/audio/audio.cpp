#include "audio/audio.h"

#include <memory>

#include "audio/audio_manager.h"
#include "audio/audio_set.h"
#include "audio/bass_audio.h"
#include "core/file_system.h"
#include "core/log.h"
#include "platform/bass/bass.h"
#include "ui/sound_output.h"

namespace audio {

namespace {

std::unique_ptr<Audio>& AudioInstanceSlot() {
  static std::unique_ptr<Audio> instance;
  return instance;
}

}  // namespace

Audio& Audio::Instance() {
  // The library's own state is made first so that it outlives the instance at exit.
  static const DWORD bassVersion = BASS_GetVersion();
  (void)bassVersion;
  std::unique_ptr<Audio>& slot = AudioInstanceSlot();
  if (!slot) slot = std::make_unique<BassAudio>();
  return *slot;
}

void Audio::ResetInstance() {
  std::unique_ptr<Audio>& slot = AudioInstanceSlot();
  if (!slot) return;
  slot->StopMusic();
  slot->Shutdown();
  slot.reset();
}

std::unique_ptr<Audio> Audio::Replace(std::unique_ptr<Audio> audio) {
  std::unique_ptr<Audio>& slot = AudioInstanceSlot();
  std::unique_ptr<Audio> previous = std::move(slot);
  slot = std::move(audio);
  return previous;
}

Audio::Audio() = default;

Audio::~Audio() = default;

void Audio::Init(const std::string& bankPath, bool preloadBank) {
  bankPath_ = bankPath;
  if (bankPath_.empty()) return;
  set_ = std::make_unique<AudioSet>(*this);
  set_->Load(bankPath_, preloadBank);
}

void Audio::Update(float /*dt*/) {}

void Audio::MarkBroken(const std::string& fileName) {
  broken_.Add(fileName, std::make_unique<BrokenSamples>());
}

uint32_t Audio::GetSample(const std::string& fileName, bool loop) {
  if (!initialised_) return 0;
  if (Sample* s = samples_.Find(fileName)) return s->id;
  if (broken_.Contains(fileName)) return 0;
  vfs::FileData file;
  // Each broken name is told once: it is not tried again.
  if (!vfs::FileSystem::Instance().Open(fileName, file)) {
    VLOG(MSG_WARNING, "Sound file " << fileName << " is missing");
    MarkBroken(fileName);
    return 0;
  }
  // The cache is keyed by the name asked for, whatever path the file system found.
  file.name = fileName;
  const uint32_t id = LoadSample(file, loop);
  if (id == 0) {
    VLOG(MSG_WARNING, "Sound file " << fileName << " cannot be read: damaged or not a sound ("
                                    << file.size << " bytes)");
    MarkBroken(fileName);
  }
  file.Release();
  return id;
}

void Audio::Close() {
  if (initialised_) StopMusic();
}

uint32_t Audio::PlayMusicSample(uint32_t /*id*/, float /*volume*/, bool /*loop*/) {
  return 0;
}

uint32_t Audio::PlaySample(const std::string& name, float volume) {
  if (!initialised_) return 0;
  if (set_) {
    const uint32_t channel = set_->Play(name);
    if (channel != 0 && channel != AudioSet::kNotInBank) return channel;
    // A bank name the bank did not play (the sound volume turned down, a broken variant) is
    // no file name: tried as one it would be told as a missing file the data never named.
    if (set_->Find(name) && !vfs::FileSystem::Instance().Exists(name)) return 0;
  }
  const uint32_t id = GetSample(name, false);
  if (id == 0) return 0;
  return PlaySampleById(id, volume);
}

void Audio::SetSfxVolume(int volume) {
  sfxVolume_ = static_cast<float>(volume);
}

void Audio::SetMusicVolume(int volume) {
  musicVolume_ = static_cast<float>(volume);
}

void Audio::FreeIdleSamples() {}

namespace {

// The engine's sounds below this layer go to the one audio object.
class AudioSoundOutput final : public ui::SoundOutput {
 public:
  uint32_t PlaySample(const std::string& name, float volume) override {
    return Audio::Instance().PlaySample(name, volume);
  }
  void StopChannel(uint32_t channel) override { Audio::Instance().StopChannel(channel); }
  void Update(float dt) override { Audio::Instance().Update(dt); }
};

AudioSoundOutput g_soundOutput;
// Registered as the program is loaded, before anything can make a sound.
const bool kSoundOutputRegistered = (ui::SoundOutput::Register(&g_soundOutput), true);

}  // namespace

void PauseOnFocusLoss(bool gained) {
  if (gained) {
    Audio::Instance().ResumeAll();
  } else {
    Audio::Instance().PauseAll();
  }
}

}  // namespace audio
