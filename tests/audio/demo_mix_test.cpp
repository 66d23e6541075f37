// The demo's sound balance, measured in the mix the null output device renders: at the
// game's default sliders every one-shot effect of the sound bank must stand out over the
// menu music, or a player hears no click, no chime and no wrong pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/bass_audio.h"
#include "core/file_system.h"
#include "platform/bass/bass.h"
#include "support/archive_builder.h"

namespace {

using audio::Audio;
using audio::BassAudio;

// The game's default sliders (its save store starts both at 75).
constexpr int kDemoSliders = 75;
constexpr size_t kDemoMixRate = platform::bass::kOutputRate;

struct DemoBankSound {
  std::string name;
  std::string file;
  float bias = 1.0f;
};

std::string DemoDataFolder() {
  std::string folder = VANTOR_TEST_DATA;
  folder += "/../../data";
  return folder;
}

std::string ReadDemoText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bank's records that are played once (the sound map's loops and music left out).
std::vector<DemoBankSound> DemoOneShots() {
  const std::string bank = ReadDemoText(DemoDataFolder() + "/sounds/soundbank.lua");
  const std::string map = ReadDemoText(DemoDataFolder() + "/infos/soundmap.lua");
  const std::regex record(
      R"re(Name = "(\w+)", Filename = "([^"]+)", SoundBias = ([0-9.]+))re");
  std::vector<DemoBankSound> out;
  for (std::sregex_iterator it(bank.begin(), bank.end(), record), end; it != end; ++it) {
    const std::string name = (*it)[1];
    if (map.find("Name = \"" + name + "\", Type = \"loop\"") != std::string::npos) continue;
    out.push_back({name, (*it)[2], std::stof((*it)[3])});
  }
  return out;
}

// The root mean square of the mix over the given frames, from where the channels stand now.
double DemoMixLevel(size_t frames) {
  std::vector<float> mix(2 * frames);
  platform::bass::RenderNull(mix.data(), frames);
  double sum = 0.0;
  for (float s : mix) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(mix.size()));
}

// The loudest 80 ms of the next second of the mix (in steps of 20 ms): the level at which a
// short sound is heard, whether it strikes at once or swells.
double DemoLoudestLevel() {
  constexpr size_t kStep = kDemoMixRate / 50;
  std::vector<double> squares;
  for (int i = 0; i < 50; ++i) {
    const double level = DemoMixLevel(kStep);
    squares.push_back(level * level);
  }
  double loudest = 0.0;
  for (size_t i = 0; i + 4 <= squares.size(); ++i) {
    loudest = std::max(loudest, (squares[i] + squares[i + 1] + squares[i + 2] + squares[i + 3]) / 4);
  }
  return std::sqrt(loudest);
}

class DemoMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::ResetInstance();
    platform::bass::ResetForTests();
    platform::bass::UseNullDevice(true);
    audio_ = &static_cast<BassAudio&>(Audio::Instance());
    audio_->Init("", false);
    audio_->SetSfxVolume(kDemoSliders);
    audio_->SetMusicVolume(kDemoSliders);
  }
  void TearDown() override {
    Audio::ResetInstance();
    platform::bass::ResetForTests();
    vfs::FileSystem::Instance().UnmountAll();
  }

  testing_support::ScopedWorkingFolder cwd_{DemoDataFolder()};
  BassAudio* audio_ = nullptr;
};

TEST_F(DemoMixTest, EveryEffectStandsOutOverTheMusic) {
  ASSERT_TRUE(audio_->IsInitialised());
  // The music over four seconds, a whole turn of its tune.
  ASSERT_NE(audio_->PlayMusic("music/caravan.ogg", 1.0f, true), 0u);
  const double music = DemoMixLevel(4 * kDemoMixRate);
  audio_->StopMusic();
  ASSERT_GT(music, 0.01);
  const std::vector<DemoBankSound> sounds = DemoOneShots();
  ASSERT_GE(sounds.size(), 5u);
  for (const DemoBankSound& sound : sounds) {
    const uint32_t id = audio_->GetSample(sound.file, false);
    ASSERT_NE(id, 0u) << sound.file;
    const uint32_t channel = audio_->PlaySampleById(id, sound.bias);
    ASSERT_NE(channel, 0u) << sound.name;
    const double effect = DemoLoudestLevel();
    audio_->StopChannel(channel);
    const double decibels = 20.0 * std::log10(effect / music);
    // At least 3 dB over the music: heard, not merely present.
    EXPECT_GE(decibels, 3.0) << sound.name << ": effect " << effect << ", music " << music;
  }
}

}  // namespace
