// The named-sound front end over the audio object and the null output device. Sounds and
// music are WAV files the tests write; a scripted sound map names them.
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "app/window_handler.h"
#include "audio/audio.h"
#include "core/file_system.h"
#include "platform/bass/bass.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/wav_builder.h"

namespace {

using audio::Audio;
using audio::AudioManager;
using testing_support::MakeWav;
using testing_support::TempDir;

// Sample rate of every WAV written here, and the number of frames Play renders per second.
constexpr uint32_t kRate = 44100;

// Lists given by the test; music and stings are WAV files under "music/".
class ScriptedMap : public audio::SoundMap {
 public:
  std::vector<std::string> music, stings, sounds, loops;
  int nextCalls = 0;
  int afterStingCalls = 0;
  int afterStingIndex = -1;  // what AfterSting sets, when not -1

  std::string GetMusicFolder() override { return "music/"; }
  std::string GetExtension() override { return ".wav"; }
  int GetMusicCount() override { return static_cast<int>(music.size()); }
  int GetStingCount() override { return static_cast<int>(stings.size()); }
  int GetSoundCount() override { return static_cast<int>(sounds.size()); }
  int GetLoopCount() override { return static_cast<int>(loops.size()); }
  std::string GetMusicName(int i) override { return At(music, i); }
  std::string GetStingName(int i) override { return At(stings, i); }
  std::string GetSoundName(int i) override { return At(sounds, i); }
  std::string GetLoopName(int i) override { return At(loops, i); }
  // Steps through the music list and wraps, so with two tracks index 1 becomes 0. Each call is
  // counted so tests can see how often the manager asks for the next track.
  void NextMusic(int& index) override {
    ++nextCalls;
    if (!music.empty()) index = (index + 1) % static_cast<int>(music.size());
  }
  // Counted the same way; the index is changed only when a test sets afterStingIndex.
  void AfterSting(int& index) override {
    ++afterStingCalls;
    if (afterStingIndex >= 0) index = afterStingIndex;
  }

 private:
  // An out-of-range index yields an empty name.
  static std::string At(const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : std::string();
  }
};

// An 800 by 600 window handler; NothingAdvancesWithoutFocus toggles its focus and quit flags
// through app_.
class ManagerHandler : public WindowHandlerWin32 {
 public:
  ManagerHandler() : WindowHandlerWin32(800, 600) {}
};

class ManagerApp : public GameApp {
 public:
  ManagerApp() : GameApp(std::make_unique<ManagerHandler>()) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
};

class AudioManagerTest : public ::testing::Test {
 protected:
  // Each test starts from a reset back end on the null device. The map lists one sound by file
  // path and one loop by its bank name, 'wind'.
  void SetUp() override {
    platform::bass::ResetForTests();
    platform::bass::UseNullDevice(true);
    std::filesystem::create_directories(dir_.path() + "/sounds");
    std::filesystem::create_directories(dir_.path() + "/music");
    dir_.Write("sounds/click.wav", MakeWav(kRate, kRate));
    dir_.Write("sounds/wind.wav", MakeWav(kRate, kRate / 10));
    dir_.Write("music/one.wav", MakeWav(kRate, kRate / 10));
    dir_.Write("music/two.wav", MakeWav(kRate, kRate / 10));
    dir_.Write("music/fanfare.wav", MakeWav(kRate, kRate / 10));
    dir_.Write("sounds/soundbank.lua",
               "SoundBank = { { Name = 'wind', Filename = 'sounds/wind.wav' } }\n");
    // A fresh map for each test. Tests that never hand it to Init must delete it themselves.
    map_ = new ScriptedMap;
    map_->music = {"one", "two"};
    map_->stings = {"fanfare"};
    map_->sounds = {"sounds/click.wav"};
    map_->loops = {"wind"};
  }
  void TearDown() override { vfs::FileSystem::Instance().UnmountAll(); }

  // Passing false keeps music out of tests about sounds and loops.
  AudioManager& Started(bool musicOn = true) {
    AudioManager& m = AudioManager::Instance();
    m.Init(map_, true, musicOn);
    return m;
  }
  // Lets the mixer play on for the given seconds.
  static void Play(float seconds) {
    std::vector<float> mix(2 * 1024);
    for (size_t left = static_cast<size_t>(seconds * kRate); left > 0;) {
      const size_t n = std::min<size_t>(left, 1024);
      platform::bass::RenderNull(mix.data(), n);
      left -= n;
    }
  }
  static float Volume(uint32_t channel) {
    // -1 remains when the attribute cannot be read.
    float v = -1.0f;
    BASS_ChannelGetAttribute(channel, BASS_ATTRIB_VOL, &v);
    return v;
  }

  TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  ManagerApp app_;
  ScriptedMap* map_ = nullptr;  // owned by the manager once started
};

// With no sound map every call is ignored and the audio object is never started. The map was never
// handed over, so the test deletes it.
TEST_F(AudioManagerTest, NothingHappensWithoutASoundMap) {
  AudioManager& m = AudioManager::Instance();
  m.Init(nullptr, true, false);
  m.PlaySound("x", true);
  m.StartLoop("x");
  m.SetMusicTrack("x", true);
  m.Update(1.0f);
  EXPECT_FALSE(Audio::Instance().IsInitialised());
  EXPECT_EQ(m.GetCurrentMusic(), -1);
  delete map_;
}

// The start track is index 0, its path built as folder + name + extension: "music/" + "one" +
// ".wav". There is one slot per listed sound and one per listed loop.
TEST_F(AudioManagerTest, StartsTheBackEndAndTheStartMusic) {
  AudioManager& m = Started();
  EXPECT_TRUE(Audio::Instance().IsInitialised());
  EXPECT_EQ(Audio::Instance().GetBankPath(), "sounds/soundbank.lua");
  EXPECT_EQ(m.GetCurrentMusic(), 0);
  EXPECT_NE(m.GetMusicChannel(), 0u);
  EXPECT_EQ(Audio::Instance().GetMusicName(), "music/one.wav");
  EXPECT_EQ(m.GetSoundSlots().size(), 1u);
  EXPECT_EQ(m.GetLoopSlots().size(), 1u);
}

// Three plain requests in one frame add up to pending 3, yet the next Update starts only one
// channel on the sample.
TEST_F(AudioManagerTest, RequestsInOneFrameMergeAndTheGuardRefusesRepeats) {
  AudioManager& m = Started(false);
  for (int i = 0; i < 3; ++i) m.PlaySound("sounds/click.wav", false);
  EXPECT_EQ(m.GetSoundSlots()[0].pending, 3);
  EXPECT_EQ(m.GetSoundSlots()[0].channel, 0u);
  m.Update(0.0f);
  const uint32_t first = m.GetSoundSlots()[0].channel;
  ASSERT_NE(first, 0u);
  HCHANNEL channels[10] = {};
  const HSAMPLE sample = Audio::Instance().FindSampleById(Audio::Instance().GetSample(
                                                              "sounds/click.wav", false))
                             ->handle;
  EXPECT_EQ(BASS_SampleGetChannels(sample, channels), 1u);

  // 0.3 s later, still sounding: a plain request is refused, an immediate one plays.
  m.Update(0.3f);
  m.PlaySound("sounds/click.wav", false);
  EXPECT_EQ(m.GetSoundSlots()[0].pending, 0);
  m.PlaySound("sounds/click.wav", true);
  EXPECT_EQ(BASS_SampleGetChannels(sample, channels), 2u);
  // Zero and negative volumes are not requests.
  m.PlaySoundVolume("sounds/click.wav", 0.0f, true);
  EXPECT_EQ(BASS_SampleGetChannels(sample, channels), 2u);
}

// Loop names match regardless of case, and each StartLoop adds a reference. StopLoop with false
// removes one and stops the channel only at zero, while true drops every reference at once.
TEST_F(AudioManagerTest, LoopsLiveWhileReferencedAndRestartWhenEnded) {
  AudioManager& m = Started(false);
  m.StartLoop("wind");
  m.StartLoop("WIND");
  const uint32_t channel = m.GetLoopSlots()[0].channel;
  ASSERT_NE(channel, 0u);
  EXPECT_EQ(m.GetLoopSlots()[0].references, 2);
  m.StopLoop("wind", false);
  EXPECT_TRUE(Audio::Instance().IsPlaying(channel));
  m.StopLoop("wind", false);
  EXPECT_FALSE(Audio::Instance().IsPlaying(channel));
  EXPECT_EQ(m.GetLoopSlots()[0].channel, 0u);

  m.StartLoop("wind");
  m.StartLoop("wind");
  m.StopLoop("wind", true);
  EXPECT_EQ(m.GetLoopSlots()[0].references, 0);
  EXPECT_EQ(m.GetLoopSlots()[0].channel, 0u);

  // A loop is a one-shot started again once it has ended; muting covers only what plays.
  m.StartLoop("wind");
  m.MuteLoops(true);
  EXPECT_FLOAT_EQ(Volume(m.GetLoopSlots()[0].channel), 0.0f);
  Play(0.2f);
  m.Update(0.1f);
  EXPECT_TRUE(Audio::Instance().IsPlaying(m.GetLoopSlots()[0].channel));
  EXPECT_GT(Volume(m.GetLoopSlots()[0].channel), 0.0f);
}

// At SFX volume 4, samples are refused, so the loop gets no channel but keeps its reference. At
// 50, the next Update starts it.
TEST_F(AudioManagerTest, ALoopStaysSilentWhileEffectsAreOffAndStartsWhenTheyComeBack) {
  AudioManager& m = Started(false);
  Audio::Instance().SetSfxVolume(4);
  m.StartLoop("wind");
  m.Update(0.1f);
  EXPECT_EQ(m.GetLoopSlots()[0].channel, 0u);
  EXPECT_EQ(m.GetLoopSlots()[0].references, 1);
  Audio::Instance().SetSfxVolume(50);
  m.Update(0.1f);
  EXPECT_NE(m.GetLoopSlots()[0].channel, 0u);
}

TEST_F(AudioManagerTest, SelectingMusic) {
  AudioManager& m = Started();
  const uint32_t playing = m.GetMusicChannel();
  // The current track is not selected again, even when nothing plays.
  m.SetMusicTrack("one", true);
  EXPECT_EQ(m.GetMusicChannel(), playing);
  m.SetMusicTrack("TWO", true);
  EXPECT_EQ(m.GetCurrentMusic(), 1);
  EXPECT_EQ(Audio::Instance().GetMusicName(), "music/two.wav");
  // An unknown name addresses the first entry.
  m.SetMusicTrack("nowhere", false);
  EXPECT_EQ(m.GetCurrentMusic(), 0);
  EXPECT_EQ(Audio::Instance().GetMusicName(), "music/two.wav");
}

// The ended track is not followed after 0.5 s but is after 0.5 + 0.6 = 1.1 s, so the grace lies
// between the two. Choosing the next track restores the grace time to kGraceTime.
TEST_F(AudioManagerTest, TheChainWaitsOutTheGraceThenMovesOn) {
  AudioManager& m = Started();
  Play(0.2f);  // the track has ended
  m.Update(0.5f);
  EXPECT_EQ(map_->nextCalls, 0);
  m.Update(0.6f);
  EXPECT_EQ(map_->nextCalls, 1);
  EXPECT_EQ(m.GetCurrentMusic(), 1);
  EXPECT_EQ(Audio::Instance().GetMusicName(), "music/two.wav");
  EXPECT_FLOAT_EQ(m.GetGraceTime(), AudioManager::kGraceTime);
}

// Here AfterSting sets index 0. One frame later, NextMusic turns 0 into 1.
TEST_F(AudioManagerTest, AnEndedStingHandsOverOneFrameLater) {
  AudioManager& m = Started();
  map_->afterStingIndex = 0;
  m.PlayMusic("fanfare");
  EXPECT_TRUE(m.IsStingRunning());
  EXPECT_EQ(Audio::Instance().GetMusicName(), "music/fanfare.wav");
  Play(0.2f);
  m.Update(1.1f);
  EXPECT_EQ(map_->afterStingCalls, 1);
  EXPECT_FALSE(m.IsStingRunning());
  EXPECT_EQ(map_->nextCalls, 0);
  m.Update(0.01f);
  // The chain goes on with the next track, not with the interrupted one.
  EXPECT_EQ(map_->nextCalls, 1);
  EXPECT_EQ(m.GetCurrentMusic(), 1);
  EXPECT_EQ(Audio::Instance().GetMusicName(), "music/two.wav");
}

// At music volume 5 the new track is refused, so no channel plays. Twelve frames of 0.25 s make 3
// s, and NextMusic runs 3 times, once per grace.
TEST_F(AudioManagerTest, AtTheVolumeFloorMusicIsAskedForOnceAGraceWithoutSound) {
  AudioManager& m = Started();
  Audio::Instance().SetMusicVolume(5);
  Play(0.2f);
  for (int frame = 0; frame < 12; ++frame) m.Update(0.25f);
  EXPECT_EQ(m.GetMusicChannel(), 0u);
  EXPECT_EQ(map_->nextCalls, 3);
  // Below the floor the chain pauses.
  Audio::Instance().SetMusicVolume(4);
  for (int frame = 0; frame < 12; ++frame) m.Update(0.25f);
  EXPECT_EQ(map_->nextCalls, 3);
}

// Without focus, both the grace time and the pending sound stay frozen. A set quit flag holds them
// too, and only with focus and no quit does the next Update play the queued click.
TEST_F(AudioManagerTest, NothingAdvancesWithoutFocus) {
  AudioManager& m = Started();
  app_.GetWindowHandler()->windowHasFocus = false;
  m.PlaySound("sounds/click.wav", false);
  const float grace = m.GetGraceTime();
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(m.GetGraceTime(), grace);
  EXPECT_EQ(m.GetSoundSlots()[0].pending, 1);
  app_.GetWindowHandler()->windowHasFocus = true;
  app_.GetWindowHandler()->quit = true;
  m.Update(0.5f);
  EXPECT_EQ(m.GetSoundSlots()[0].pending, 1);
  app_.GetWindowHandler()->quit = false;
  m.Update(0.5f);
  EXPECT_EQ(m.GetSoundSlots()[0].pending, 0);
}

// CacheMusic true loads the two tracks and the sting as samples, hence three cached samples and no
// stream name. The sound list is not copied, so no sound sample is among them.
TEST_F(AudioManagerTest, CachedMusicPlaysFromSamples) {
  class CachingMap : public ScriptedMap {
    bool CacheMusic() override { return true; }
  };
  auto* caching = new CachingMap;
  caching->music = map_->music;
  caching->stings = map_->stings;
  // The replaced map was never given to Init, so it is deleted here.
  delete map_;
  map_ = caching;
  AudioManager& m = Started();
  EXPECT_NE(m.GetMusicChannel(), 0u);
  EXPECT_EQ(Audio::Instance().GetMusicName(), "");  // a sample, not a stream
  EXPECT_EQ(Audio::Instance().GetSamples().Size(), 3u);
  m.PlayMusic("fanfare");
  EXPECT_TRUE(m.IsStingRunning());
}

}  // namespace
