#include "audio/audio.h"

#include <memory>

#include "app/game_app.h"
#include "app/window_handler.h"
#include "audio/audio_manager.h"
#include "audio/audio_set.h"
#include "audio/bass_audio.h"
#include "core/file_system.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_animation.h"
#include "platform/bass/bass.h"
#include "ui/ui_text_block.h"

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
  if (!vfs::FileSystem::Instance().Open(fileName, file)) {
    MarkBroken(fileName);
    return 0;
  }
  // The cache is keyed by the name asked for, whatever path the file system found.
  file.name = fileName;
  const uint32_t id = LoadSample(file, loop);
  if (id == 0) MarkBroken(fileName);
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

void HookPlaySample(const std::string& name, float volume) {
  Audio::Instance().PlaySample(name, volume);
}
void HookUpdate(float dt) {
  Audio::Instance().Update(dt);
}
void HookClose() {
  Audio::Instance().Close();
}
int32_t HookPlaySampleOnce(const std::string& name, float volume) {
  return static_cast<int32_t>(Audio::Instance().PlaySample(name, volume));
}
void HookStopChannel(int32_t channel) {
  Audio::Instance().StopChannel(static_cast<uint32_t>(channel));
}
void HookSwitchMusic(const std::string& name) {
  AudioManager::Instance().SetMusicTrack(name, true);
}
void HookPopupSound(const std::string& name, bool immediate) {
  AudioManager::Instance().PlaySound(name, immediate);
}
void HookSetMusicVolume(int32_t volume) {
  Audio::Instance().SetMusicVolume(volume);
}
void HookSetSoundVolume(int32_t volume) {
  Audio::Instance().SetSfxVolume(volume);
  AudioManager::Instance().RefreshLoopVolumes();
}
void HookFocus(bool gained) {
  if (gained) {
    Audio::Instance().ResumeAll();
  } else {
    Audio::Instance().PauseAll();
  }
}

}  // namespace

void InstallAudioHooks() {
  gameflow::SetSamplePlayer(&HookPlaySample);
  gameflow::SetAudioUpdater(&HookUpdate);
  ui::SetUISoundPlayer(&HookPlaySample);
  GameApp::Hooks hooks = GameApp::GetHooks();
  hooks.audioClose = &HookClose;
  hooks.audioUpdate = &HookUpdate;
  hooks.playSample = &HookPlaySampleOnce;
  hooks.stopChannel = &HookStopChannel;
  hooks.switchMusic = &HookSwitchMusic;
  hooks.setMusicVolume = &HookSetMusicVolume;
  hooks.setSoundVolume = &HookSetSoundVolume;
  GameApp::SetHooks(hooks);
  gameflow::SetPopupSoundPlayer(&HookPopupSound);
  if (WindowHandler* handler = WindowHandler::Instance()) {
    handler->AddFocusHook(&HookFocus);
  }
}

}  // namespace audio
