// The move animation's step sound over the null output device: a sound still playing is
// left alone, or cut and started again when the animation restarts sounds.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio.h"
#include "platform/bass/bass.h"
#include "puzzle/table_move_animation.h"
#include "puzzle/table_fixture.h"
#include "support/wav_builder.h"

namespace {

using table_test::TestBoard;

class TableMoveSoundTest : public table_test::TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    audio::Audio::ResetInstance();
    platform::bass::ResetForTests();
    platform::bass::UseNullDevice(true);
    std::filesystem::create_directories("sounds");
    Write("sounds/step.wav", testing_support::MakeWav(44100, 44100));  // one second
    audio::Audio::Instance().Init("", false);
  }

  // An animation over three tiles fast enough for one tile to arrive in each tick.
  TableMoveAnimation* Make(TestBoard& board, bool restart) {
    auto* anim = new TableMoveAnimation();
    anim->stepSound = "sounds/step.wav";
    anim->restartSound = restart;
    for (int c : {0, 2, 4}) anim->AddBack(board.Put(0, c, 0), true);
    anim->Start(0.0f, 0.0f, 100.0f);
    return anim;
  }
};

TEST_F(TableMoveSoundTest, PlayingStepSoundIsLeftAloneOrRestarted) {
  audio::Audio& sound = audio::Audio::Instance();
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restarting" : "not restarting");
    TestBoard board;
    TableMoveAnimation* anim = Make(board, restart);
    anim->Tick(0.1f);
    const uint32_t first = anim->soundHandle;
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(sound.IsPlaying(first));
    anim->Tick(0.1f);
    if (restart) {
      EXPECT_NE(anim->soundHandle, first);
      EXPECT_FALSE(sound.IsPlaying(first));
    } else {
      EXPECT_EQ(anim->soundHandle, first);
    }
    const uint32_t last = anim->soundHandle;
    delete anim;
    // Deleting the animation cuts its sound only when sounds do not restart.
    EXPECT_EQ(sound.IsPlaying(last), restart);
    sound.StopChannel(last);
  }
}

}  // namespace
