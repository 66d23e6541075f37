// The settings' music slider heard through the audio mixer (the null device's output): the
// Music box beside it only shows whether the music is audible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/bass_audio.h"
#include "core/file_system.h"
#include "gameflow/game_settings.h"
#include "platform/bass/bass.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/wav_builder.h"
#include "ui/ui_check_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_widget.h"

namespace {

constexpr const char* kPanel = R"(Panel = { Name = "Settings", Children = {
  { Type = "checkbox", Name = "Music_volume1", Active = 0 },
  { Type = "slider", Name = "Music_volume2" } } })";

class SettingsLoudnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio::Audio::ResetInstance();
    platform::bass::ResetForTests();
    platform::bass::UseNullDevice(true);
    std::filesystem::create_directories(dir_.path() + "/music");
    dir_.Write("music/theme.wav", testing_support::MakeWav(44100, 44100));
    vfs::FileData file;
    file.name = "ui/settings.ui";
    file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(kPanel));
    file.size = static_cast<uint32_t>(std::string(kPanel).size());
    file.ownsData = false;
    panel_ = ui::UIManager::Instance().LoadPanel(file);
  }
  void TearDown() override {
    audio::Audio::ResetInstance();
    platform::bass::ResetForTests();
    ui::UIManager::Instance().Reset();
  }
  // The loudest sample of the next tenth of a second the mixer sends out.
  static float Peak() {
    std::vector<float> mix(2 * 4410);
    platform::bass::RenderNull(mix.data(), 4410);
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    return peak;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  ui::UIWidget* panel_ = nullptr;
};

TEST_F(SettingsLoudnessTest, TheMusicSliderSetsWhatIsHeardAndTheBoxShowsIt) {
  ASSERT_NE(panel_, nullptr);
  auto* slider = static_cast<ui::UISlider*>(panel_->FindByName("Music_volume2"));
  auto* box = static_cast<ui::UICheckBox*>(panel_->FindByName("Music_volume1"));
  ASSERT_TRUE(slider && box);
  auto& audio = static_cast<audio::BassAudio&>(audio::Audio::Instance());
  audio.Init("", false);
  GameSettings settings;
  slider->SetValue(1.0f);
  settings.OnMusicVolumeChanged(ui::kEventSliderChange, slider);
  ASSERT_NE(audio.PlayMusic("music/theme.wav", 1.0f, true), 0u);
  const float full = Peak();
  EXPECT_GT(full, 0.05f);
  EXPECT_TRUE(box->IsChecked);
  // Pulled to the left end: silence, and the box is empty.
  slider->SetValue(0.0f);
  settings.OnMusicVolumeChanged(ui::kEventSliderChange, slider);
  EXPECT_LT(Peak(), 0.001f);
  EXPECT_FALSE(box->IsChecked);
  // Half way: the music is heard again, about half as loud, and the box is ticked.
  slider->SetValue(0.5f);
  settings.OnMusicVolumeChanged(ui::kEventSliderChange, slider);
  const float half = Peak();
  EXPECT_NEAR(half, full * 0.5f, full * 0.1f);
  EXPECT_TRUE(box->IsChecked);
  // A click on the box changes neither what is heard nor the box.
  box->OnButtonUp(box->position + box->size * 0.5f, 0);
  EXPECT_TRUE(box->IsChecked);
  EXPECT_NEAR(Peak(), half, full * 0.05f);
}

}  // namespace
