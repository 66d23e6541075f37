// "video": stretches between stop frames with a stand-in video item whose frame the test
// sets, correct items counted once by name, blocking, and the four start failures.
#include "hom/minigame/hom_item_anim_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "hom_minigame_fixture.h"

namespace {

// A video item whose video stands at the frame the test sets.
class FakeVideoItem : public hom::HOMItemVideo {
 public:
  using hom::HOMItemVideo::HOMItemVideo;
  // Answers the frame the test set, so a stop frame is reached without the video playing.
  int32_t GetFrame() const override { return frame; }
  int32_t frame = 0;
};

class VideoAnimTest : public minigame_test::MinigameTest {
 protected:
  VideoAnimTest() {
    // Frame texts are split on '|' and ',' and come out sorted: '20|10' gives {10, 20} and '30,
    // 10|20' gives {10, 20, 30}. 'TV' still finds the item 'tv'; 'sprite' and 'gone' feed the
    // failure cases.
    dir_.Write("infos/videoanim.lua",
               "VideoAnim = {\n"
               "  { Name = 'steps', Video = 'TV', Frames = '20|10', Start = true },\n"
               "  { Name = 'later', Video = 'tv', Frames = '30, 10|20' },\n"
               "  { Name = 'blocking', Video = 'tv', Frames = '10', Start = true,\n"
               "    IsBlocking = true },\n"
               "  { Name = 'sprite', Video = 'picture', Frames = '10' },\n"
               "  { Name = 'gone', Video = 'nowhere', Frames = '10' },\n"
               "}\n");
    video_ = new FakeVideoItem(parent_);
    // Set up through the HOMItem base and listed in the parent so the animation can find it by
    // name.
    video_->HOMItem::Init("tv", "", 0, 0, 100, 100, 0, "");
    parent_->Items.AddToItemList(video_);
    a_ = AddItem(parent_, "a");
    b_ = AddItem(parent_, "b");
    AddItem(parent_, "picture");
    minigame_ = std::make_unique<minigame_test::FakeMinigame>(parent_);
  }
  hom::HOMItemAnimVideo* Use(const std::string& text) {
    minigame_->SetItemAnim(text);
    // dynamic_cast gives null when the minigame holds no video animation.
    return dynamic_cast<hom::HOMItemAnimVideo*>(minigame_->itemAnim);
  }
  // The video's frame is set, then one minigame update; whether the video then plays.
  bool PlaysAt(int32_t frame) {
    // The frame is set before the update so that update sees the new frame.
    video_->frame = frame;
    minigame_->Update(0.02f);
    return !video_->IsPaused();
  }

  FakeVideoItem* video_ = nullptr;
  hom::HOMItem* a_ = nullptr;
  hom::HOMItem* b_ = nullptr;
  std::unique_ptr<minigame_test::FakeMinigame> minigame_;
};

// With stop frames {10, 20} the video plays from 0 and pauses at 10; a's correct opens the stretch
// to 20; a second a, then b past the last stop frame, play nothing, and a null item leaves the
// count at 2.
TEST_F(VideoAnimTest, EachCorrectItemPlaysTheNextStretch) {
  hom::HOMItemAnimVideo* anim = Use("video[steps]");
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->videoItem, video_);
  EXPECT_EQ(anim->record->Frames, (std::vector<int32_t>{10, 20}));
  EXPECT_TRUE(video_->IsPaused());  // starts paused, the first update lets it play
  EXPECT_TRUE(PlaysAt(0));
  EXPECT_TRUE(minigame_->IsBusy());
  EXPECT_FALSE(minigame_->IsItemBusy(a_, 0));  // not blocking
  EXPECT_TRUE(PlaysAt(9));
  EXPECT_FALSE(PlaysAt(10));
  EXPECT_FALSE(minigame_->IsBusy());
  EXPECT_FALSE(anim->OnItemCorrect(a_, 0));
  EXPECT_TRUE(PlaysAt(10));
  EXPECT_FALSE(PlaysAt(20));
  anim->OnItemCorrect(a_, 0);  // counted already
  EXPECT_FALSE(PlaysAt(20));
  anim->OnItemCorrect(b_, 0);  // past the last stop frame
  EXPECT_FALSE(PlaysAt(20));
  EXPECT_FALSE(PlaysAt(25));
  anim->OnItemCorrect(nullptr, 0);
  EXPECT_EQ(anim->stretch, 2);
  const Vec2 at(0.1f, 0.1f);
  // This animation refuses swaps.
  EXPECT_FALSE(anim->SwapItems(a_, b_, false, false, &at, &at, 0, 0));
}

TEST_F(VideoAnimTest, WithoutStartTheVideoWaitsForTheFirstCorrectItem) {
  hom::HOMItemAnimVideo* anim = Use("video[later]");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->record->Frames, (std::vector<int32_t>{10, 20, 30}));
  EXPECT_FALSE(video_->IsPaused());
  // Without Start the video is not paused when made, but the first update pauses it at frame 0
  // until a correct item comes; b then opens the stretch to 10 and a the one to 20.
  EXPECT_FALSE(PlaysAt(0));
  anim->OnItemCorrect(b_, 0);
  EXPECT_TRUE(PlaysAt(0));
  anim->OnItemCorrect(a_, 0);
  EXPECT_TRUE(PlaysAt(15));
  EXPECT_FALSE(PlaysAt(20));
}

TEST_F(VideoAnimTest, ABlockingVideoMakesEveryItemBusyWhileItPlays) {
  hom::HOMItemAnimVideo* anim = Use("video[blocking]");
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(PlaysAt(0));
  EXPECT_TRUE(minigame_->IsItemBusy(a_, 0));
  // Blocking covers any item, even a null one.
  EXPECT_TRUE(anim->IsItemBusy(nullptr, 1));
  EXPECT_FALSE(PlaysAt(10));
  EXPECT_FALSE(minigame_->IsItemBusy(a_, 0));
}

TEST_F(VideoAnimTest, StartFailuresAreLoggedAndDropTheAnimation) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"video", "Need video item name for video ItemAnim!"},
      {"video[nothing]", "Cannot find data entry nothing for video ItemAnim!"},
      {"video[gone]", "Cannot find video item nowhere for video ItemAnim!"},
      {"video[sprite]", "Item picture should have video type!"},
  };
  for (const Case& c : cases) {
    room_test::RoomLogLines().clear();
    hom::HOMItemAnimVideo* anim = Use(c.text);
    // Each failure still makes the animation, marked finished with its message logged; the next
    // update drops it.
    ASSERT_NE(anim, nullptr) << c.text;
    EXPECT_TRUE(anim->finished) << c.text;
    EXPECT_TRUE(Logged(c.line)) << c.text;
    minigame_->Update(0.02f);
    EXPECT_EQ(minigame_->itemAnim, nullptr) << c.text;
    EXPECT_FALSE(minigame_->IsBusy());
  }
  // Without a room no message: the animation only ends.
  minigame_test::FakeMinigame roomless(nullptr);
  room_test::RoomLogLines().clear();
  // The same 'steps' record that plays in a room ends at once here.
  roomless.SetItemAnim("video[steps]");
  ASSERT_NE(roomless.itemAnim, nullptr);
  EXPECT_TRUE(roomless.itemAnim->finished);
  EXPECT_TRUE(room_test::RoomLogLines().empty());
}

}  // namespace
