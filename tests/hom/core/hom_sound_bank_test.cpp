// The framework's sound map: lists and sets read from the bank and sound-map files, and
// sets driving the audio manager.
#include "hom/core/hom_sound_bank.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/bass/bass.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using hom::HOMSoundBank;
using testing_support::DebugCapture;
using testing_support::TempDir;

class HOMSoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bass::UseNullDevice(true);
    std::filesystem::create_directories(dir_.path() + "/sounds");
    std::filesystem::create_directories(dir_.path() + "/infos");
    dir_.Write("sounds/soundbank.lua",
               "SoundBank = { { Name = 'click' }, { Name = 'rain' }, { Name = '' },\n"
               "  { Name = 'door' }, 'junk' }\n");
    dir_.Write("infos/soundmap.lua",
               "SoundMap = {\n"
               "  { Name = 'Theme', Type = 'music', Set = 'a, b' },\n"
               "  { Name = 'walk', Type = 'MUSIC', Set = 'b|' },\n"
               "  { Name = 'ding', Type = 'sting', Set = 'b' },\n"
               "  { Name = 'rain', Type = 'loop' },\n"
               "  { Name = 'storm', Type = 'loop', Set = ' c ;' },\n"
               "  { Name = 'odd', Type = 'noise' },\n"
               "  { Type = 'music' },\n"
               "}\n");
  }

  TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
};

TEST_F(HOMSoundBankTest, ListsAndSetsComeFromBothFiles) {
  DebugCapture log;
  HOMSoundBank bank(HOMSoundBank::kDefaultSoundMap);
  EXPECT_EQ(bank.GetMusicCount(), 2);
  EXPECT_EQ(bank.GetStingCount(), 1);
  EXPECT_EQ(bank.GetLoopCount(), 1);
  // A loop leaves the plain sounds; the sound indices are those of what remains.
  ASSERT_EQ(bank.GetSoundCount(), 2);
  EXPECT_EQ(bank.GetSoundName(0), "click");
  EXPECT_EQ(bank.GetSoundName(1), "door");
  EXPECT_EQ(bank.FindSound("DOOR"), 1);
  EXPECT_EQ(bank.FindLoop("rain"), 0);
  EXPECT_EQ(bank.FindMusic("walk"), 1);
  // Unknown names and indices outside a list.
  EXPECT_EQ(bank.FindMusic("nothing"), 0);
  EXPECT_EQ(bank.GetMusicName(2), "");
  EXPECT_EQ(bank.GetStingName(-1), "");
  EXPECT_EQ(bank.GetMusicFolder(), "music/");
  EXPECT_EQ(bank.GetSoundFolder(), "sounds/");
  EXPECT_NE(log.text().find("Loop sound storm does not exist in SoundBank!!!"),
            std::string::npos);
  EXPECT_NE(log.text().find("Unknown type noise for sound odd !!!"), std::string::npos);

  const HOMSoundBank::SoundSet* a = bank.FindSet("A");
  const HOMSoundBank::SoundSet* b = bank.FindSet("b");
  const HOMSoundBank::SoundSet* c = bank.FindSet("c");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->music, (std::vector<std::string>{"Theme"}));
  EXPECT_EQ(b->music, (std::vector<std::string>{"Theme", "walk"}));
  EXPECT_EQ(b->stings, (std::vector<std::string>{"ding"}));
  // A missing loop still joins its sets.
  EXPECT_EQ(c->music, (std::vector<std::string>{"storm"}));
}

TEST_F(HOMSoundBankTest, MissingFilesLeaveEmptyLists) {
  DebugCapture log;
  HOMSoundBank bank("infos/none.lua");
  EXPECT_EQ(bank.GetMusicCount(), 0);
  EXPECT_EQ(bank.GetSoundCount(), 0);
  EXPECT_NE(log.text().find("Unable to load script infos/none.lua!"), std::string::npos);
}

TEST_F(HOMSoundBankTest, SetsSelectTracksAndWalkTheirMusic) {
  auto* bank = new HOMSoundBank(HOMSoundBank::kDefaultSoundMap);
  audio::AudioManager& manager = audio::AudioManager::Instance();
  manager.Init(bank, true, false);

  // One track: every next track is the same one, and the set without stings plays it.
  bank->PlaySet("a", false);
  ASSERT_EQ(bank->GetCurrentSet(), bank->FindSet("a"));
  EXPECT_EQ(manager.GetCurrentMusic(), 0);
  int index = 5;
  bank->NextSetMusic(index);
  EXPECT_EQ(index, 0);

  bank->PlaySet("b", false);
  EXPECT_EQ(bank->GetCurrentSet(), bank->FindSet("b"));
  const int first = manager.GetCurrentMusic();
  bank->NextSetMusic(index);
  EXPECT_EQ(index, 1 - first);
  bank->NextSetMusic(index);
  EXPECT_EQ(index, first);

  // A named track leaves the set; without a set the index stays.
  bank->PlayMusic("walk", "");
  EXPECT_EQ(bank->GetCurrentSet(), nullptr);
  EXPECT_EQ(manager.GetCurrentMusic(), 1);
  index = 7;
  bank->NextSetMusic(index);
  EXPECT_EQ(index, 7);
}

}  // namespace
