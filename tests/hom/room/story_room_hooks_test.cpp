// What the room layer answers the stories: the music of a room's record (given back when a
// story overlay of that room goes) and the story summary lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/screen_metrics.h"
#include "doubles/listed_sound_map.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/room/hom_story_player.h"
#include "hom/room/hom_story_summary.h"
#include "hom/room/hom_room.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace story_room_hooks_test {

using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

class StoryRoomHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    std::filesystem::create_directories(dir_.File("infos"));
    dir_.Write("infos/room.lua", R"(Room = {
      { Name = "hall", File = "rooms/hall.lua", Music = "night_theme" },
      { Name = "cellar", File = "rooms/cellar.lua" } })");
    dir_.Write("infos/story_summary.lua",
               R"(StorySummary = { { Name = "Intro", Title = "T", Text = "X" } })");
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
  }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
};

TEST_F(StoryRoomHooksTest, SummaryAndRoomMusicComeFromTheTables) {
  hom::HOMRoom hall;
  hall.Name = "HALL";
  hom::HOMRoom cellar;
  cellar.Name = "cellar";
  EXPECT_TRUE(hom::ShowStorySummary("Intro"));
  EXPECT_FALSE(hom::ShowStorySummary("Outro"));

  // The overlay gives its room's music back when it goes; a released room hands over to
  // none, and a room without music leaves the track alone.
  audio::ListedSoundMap map;
  map.music = {"day_theme", "night_theme"};
  audio::AudioManager& music = audio::AudioManager::Instance();
  music.Init(&map, false, false);
  const int before = music.GetCurrentMusic();
  auto* released = new hom::HOMStoryOverlay(&hall);
  hom::RoomReleasedEvent().Fire(&hall);
  EXPECT_EQ(released->room, nullptr);
  delete released;
  delete new hom::HOMStoryOverlay(&cellar);
  EXPECT_EQ(music.GetCurrentMusic(), before);
  delete new hom::HOMStoryOverlay(&hall);
  EXPECT_EQ(music.GetCurrentMusic(), 1);
  audio::AudioManager::ResetInstance();
}

}  // namespace story_room_hooks_test
