/*
 * Checks how popup animations are read from a Lua table file and turned into timed actions on a
 * widget. Each test writes the file into a temporary folder that becomes the working folder,
 * registers three sound names with the audio manager and places a panel at 0.6,0.7. The tests play
 * named animations on that panel and read back its queued movers through Kinds, the sounds waiting
 * in the audio manager through QueuedSounds, and the panel's position and visibility after ticks.
 */
#include "gameflow/popup_animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "audio/audio_manager.h"
#include "doubles/listed_sound_map.h"
#include "doubles/recording_audio.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_widget.h"

namespace {

using gameflow::UIPopupAnimations;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using ui::UIWidget;

constexpr const char* kAnimFile = R"(
StartAnimations = { "Steps", {} }
EndAnimations = { "Empty" }
Steps = {
  { From = {0.1, 0.2}, To = {0.3, 0.2}, Duration = 0.5, XFade = {0, 1}, PartSys = "burst.p2d",
    Anim = "new.png", Audio = "a" },
  { XFade = {-1, 1}, Audio = "b" },
  { Pos = {0.5, 0.5}, To = {0.5, 0.6}, Duration = 0.25, XFade = {1, 0} },
  { From = {1, 2, 3} },
}
OnlyTo = { { To = {0.4, 0.4} } }
Empty = {}
NotATable = 3
)";

// Filled by NoteMoveDone, not by sounds; SetUp empties it so each test sees only its own
// callbacks.
std::vector<std::string> g_popupSounds;

class PopupAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_popupSounds.clear();
    std::filesystem::create_directories(dir_.File("infos"));
    dir_.Write("infos/popup_anim.lua", kAnimFile);
    // "other" takes slot 0, so "a" and "b" sit at slots 1 and 2; the list must be filled before
    // Init is given it.
    sounds_.sounds = {"other", "a", "b"};
    audio::AudioManager::Instance().Init(&sounds_, false, false);
    panel_.Init("panel", Vec2(0.6f, 0.7f), Vec2(0.2f, 0.2f));
  }

  // Reset so the next test's Init starts with a new manager.
  void TearDown() override { audio::AudioManager::ResetInstance(); }

  // The sounds waiting in the audio manager for its next update, "name xcount".
  std::vector<std::string> QueuedSounds() const {
    std::vector<std::string> out;
    const auto& slots = audio::AudioManager::Instance().GetSoundSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].pending > 0) {
        // Slot i is named by index i of sounds_, so a pending count of 1 on slot 1 reads "a x1".
        out.push_back(sounds_.sounds[i] + " x" + std::to_string(slots[i].pending));
      }
    }
    return out;
  }

  // The kinds of the queued actions, in queue order.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (ui::UIMover* m : panel_.movers) {
      // The checks run in this order and the first match wins; a mover of no listed kind adds
      // nothing.
      if (dynamic_cast<UIPart*>(m)) {
        out.push_back("part");
      } else if (dynamic_cast<UISetImage*>(m)) {
        out.push_back("image");
      } else if (auto* f = dynamic_cast<UIXFade*>(m)) {
        // substr(0, 3) keeps three characters of std::to_string's six-decimal text, so 0.6f gives
        // "0.6" and 1.0f gives "1.0".
        out.push_back("fade " + std::to_string(f->from.w).substr(0, 3) + ">" +
                      std::to_string(f->to.w).substr(0, 3));
      } else if (auto* mv = dynamic_cast<UIMove*>(m)) {
        out.push_back("move " + std::to_string(mv->from.x).substr(0, 3) + "," +
                      std::to_string(mv->from.y).substr(0, 3) + ">" +
                      std::to_string(mv->to.x).substr(0, 3) + "," +
                      std::to_string(mv->to.y).substr(0, 3));
      } else if (dynamic_cast<UIHide*>(m)) {
        out.push_back("hide");
      }
    }
    return out;
  }

  TempDir dir_;
  std::string made_ = dir_.path();
  // Members are built in declaration order, so dir_ exists before folder_ moves into its path.
  ScopedWorkingFolder folder_{dir_.path()};
  UIWidget panel_{nullptr, "panel"};
  audio::ScopedRecordingAudio audio_;
  audio::ListedSoundMap sounds_;
};

TEST_F(PopupAnimationTest, ReadsTheDefaultNameLists) {
  UIPopupAnimations& anims = UIPopupAnimations::Instance();
  // The empty table in StartAnimations becomes an empty name.
  EXPECT_EQ((std::vector<std::string>{"Steps", ""}), anims.startAnimations);
  EXPECT_EQ(std::vector<std::string>{"Empty"}, anims.endAnimations);
  // With only one end name, the random pick can only be "Empty".
  EXPECT_EQ("Empty", anims.RandomEndAnimation());
}

TEST_F(PopupAnimationTest, StepsBecomeTimedActionsInOrder) {
  UIPopupAnimations& anims = UIPopupAnimations::Instance();
  // A 5 s move queued before Play; Play stops it but leaves it first in the queue.
  ui::UIMover::AddMove(&panel_, 0.0f, 5.0f, Vec2(0.6f, 0.7f), Vec2(0.9f, 0.9f));
  ASSERT_TRUE(anims.Play(&panel_, "Steps", 0.0f, true, ui::MoverDelegate()));
  // The first step's From places the panel at once.
  EXPECT_FLOAT_EQ(0.1f, panel_.position.x);
  EXPECT_FLOAT_EQ(0.2f, panel_.position.y);
  // The earlier action was stopped and keeps its turn; step 2 continues at step 1's end and
  // moves nowhere; a fade needs a first value above -1; step 4's From is no 2-vector.
  EXPECT_TRUE(panel_.movers[0]->stopped);
  // Worked through: step 1 adds its part, image, fade 0>1 and move; step 2's fade from -1 is
  // dropped and it adds no move; step 3 uses Pos as the start; step 4 adds nothing; the true
  // argument appends the hide.
  EXPECT_EQ((std::vector<std::string>{"move 0.6,0.7>0.9,0.9", "part", "image", "fade 0.0>1.0",
                                      "move 0.1,0.2>0.3,0.2", "fade 1.0>0.0",
                                      "move 0.5,0.5>0.5,0.6", "hide"}),
            Kinds());
  // Every sound is requested when the animation is played.
  EXPECT_EQ((std::vector<std::string>{"a x1", "b x1"}), QueuedSounds());
  // Index 1 is step 1's particle action, which takes that step's 0.5 s; index 6 is step 3's move.
  EXPECT_FLOAT_EQ(0.5f, panel_.movers[1]->timer.duration);
  EXPECT_FLOAT_EQ(0.25f, panel_.movers[6]->timer.duration);
}

// Bound as a plain function through MoverDelegate::BindFunction.
void NoteMoveDone(ui::UIMover*) {
  g_popupSounds.push_back("move done");
}

TEST_F(PopupAnimationTest, OnlyToMovesFromWhereThePanelStandsAndTheCallbackEndsEachMove) {
  ui::MoverDelegate done;
  done.BindFunction(&NoteMoveDone);
  ASSERT_TRUE(UIPopupAnimations::Instance().Play(&panel_, "OnlyTo", 0.0f, false, done));
  EXPECT_EQ(std::vector<std::string>{"move 0.6,0.7>0.4,0.4"}, Kinds());
  // At most 20 ticks of 0.25 s, so a move that never ends cannot hang the test.
  for (int i = 0; i < 20 && panel_.HasMovers(); ++i) panel_.Tick(0.25f);
  EXPECT_FLOAT_EQ(0.4f, panel_.position.x);
  EXPECT_EQ(std::vector<std::string>{"move done"}, g_popupSounds);
}

TEST_F(PopupAnimationTest, UnknownNamesPlayNothingAndAnEmptyEndAnimationStillHides) {
  UIPopupAnimations& anims = UIPopupAnimations::Instance();
  // An empty name, a name absent from the file, and a name bound to a number.
  for (const char* name : {"", "Missing", "NotATable"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(anims.Play(&panel_, name, 0.0f, true, ui::MoverDelegate()));
    EXPECT_FALSE(panel_.HasMovers());
  }
  EXPECT_FALSE(anims.Play(nullptr, "Steps", 0.0f, true, ui::MoverDelegate()));

  ASSERT_TRUE(anims.Play(&panel_, "Empty", 0.0f, true, ui::MoverDelegate()));
  EXPECT_EQ(std::vector<std::string>{"hide"}, Kinds());
  panel_.Tick(0.1f);  // the hide's delay of 0 still takes a tick
  EXPECT_TRUE(panel_.Visible);
  panel_.Tick(0.1f);
  EXPECT_FALSE(panel_.Visible);
}

TEST_F(PopupAnimationTest, MissingFileLeavesNoAnimations) {
  // Removed before Instance is asked for in this test, so no animations are read.
  std::filesystem::remove(dir_.File("infos/popup_anim.lua"));
  UIPopupAnimations& anims = UIPopupAnimations::Instance();
  EXPECT_TRUE(anims.startAnimations.empty());
  EXPECT_EQ("", anims.RandomStartAnimation());
  EXPECT_FALSE(anims.Play(&panel_, "Steps", 0.0f, false, ui::MoverDelegate()));
}

}  // namespace
