// Video storyboards: the slide chain, fades and least durations, the buttons, and slides
// without a video or with one that cannot be loaded.
#include "cutscene/video_storyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/screen_metrics.h"
#include "cutscene/video.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using cutscene::VideoStoryboard;
using cutscene::VideoStoryboardData;

// Ten frames: a third of a second.
const char* const kShortVideo = R"(VideoSettings = { Looping = 1 }
VideoObjects = { { Type = "sprite", ID = 0, Vis = "none",
  Timeline = { { Frame = 0, Pos = { 0.1, 0.1 } }, { Frame = 9, Pos = { 0.9, 0.9 } } } } })";

class VideoStoryboardTest : public ::testing::Test {
 protected:
  VideoStoryboardTest() : cwd_(dir_.path()) {
    SetScreenMetrics(1024, 768);
    std::filesystem::create_directories(dir_.File("cutscenes"));
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("ui"));
    dir_.Write("cutscenes/short.lua", kShortVideo);
    dir_.Write("cutscenes/other.lua", kShortVideo);
  }
  void Slides(const std::string& body) {
    dir_.Write("infos/video_storyboard.lua", "VideoStoryboard = {" + body + "}");
    VideoStoryboardData::Instance().Reload();
  }
  // Updates in steps of dt until the slide index changes; the seconds it took.
  static float RunSlide(VideoStoryboard& story, float dt) {
    const int32_t index = story.GetIndex();
    float t = 0.0f;
    while (story.GetIndex() == index && t < 20.0f) {
      story.Update(dt);
      t += dt;
    }
    return t;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
};

TEST_F(VideoStoryboardTest, SlideFadesInHoldsPlaysFadesOutThenTheNextFollows) {
  Slides(R"({ Name = "a", Next = "b", Video = "short", FadeIn = 0.5, FadeOut = 0.25 },
            { Name = "b", Video = "other", FadeIn = 0 })");
  VideoStoryboard story;
  story.Start("a");
  ASSERT_EQ(story.GetSlideCount(), 2);
  cutscene::Video* first = story.GetVideo();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->looping);  // each slide plays once
  EXPECT_FLOAT_EQ(first->tint.x, 0.0f);
  EXPECT_TRUE(story.Update(0.25f));
  EXPECT_FLOAT_EQ(first->GetTime(), 0.0f);  // held at its first frame while fading in
  story.Render(Vec2(0, 0), 1.0f);
  EXPECT_NEAR(first->tint.x, 0.5f, 1e-5f);
  // The rest of the fade-in (0.25), the video up to its last frame (frame 10 at 0.31 s) and
  // the fade-out (0.25).
  EXPECT_NEAR(RunSlide(story, 0.01f), 0.81f, 0.03f);
  EXPECT_EQ(story.GetIndex(), 1);
  cutscene::Video* second = story.GetVideo();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // Fade-in 0: full brightness, and the video runs from the first update.
  story.Update(0.1f);
  EXPECT_FLOAT_EQ(second->GetTime(), 0.1f);
  story.Render(Vec2(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(second->tint.x, 1.0f);
  // Running out of slides ends the storyboard without the finished flag.
  RunSlide(story, 0.01f);
  EXPECT_EQ(story.GetIndex(), 2);
  EXPECT_FALSE(story.IsFinished());
}

TEST_F(VideoStoryboardTest, DurationHoldsTheLastFrameCountedFromTheEndOfTheFadeIn) {
  Slides(R"({ Name = "a", Video = "short", FadeIn = 0.2, FadeOut = 0, Duration = 3 })");
  VideoStoryboard story;
  story.Start("a");
  EXPECT_NEAR(RunSlide(story, 0.01f), 3.2f, 0.03f);
  for (float d : {0.0f, -1.0f}) {
    Slides("{ Name = \"a\", Video = \"short\", FadeIn = 0, FadeOut = 0, Duration = " +
           std::to_string(d) + " }");
    VideoStoryboard plain;
    plain.Start("a");
    EXPECT_NEAR(RunSlide(plain, 0.01f), 0.31f, 0.02f) << d;
  }
}

TEST_F(VideoStoryboardTest, ForwardOnTheLastSlideFinishesAndBackStopsAtTheFirst) {
  Slides(R"({ Name = "a", Next = "b", Video = "short" }, { Name = "b", Video = "other" })");
  VideoStoryboard story;
  story.Start("a");
  story.Prev();
  EXPECT_EQ(story.GetIndex(), 0);
  story.Next();
  EXPECT_EQ(story.GetIndex(), 1);
  story.Prev();
  EXPECT_EQ(story.GetIndex(), 0);
  story.Next();
  story.Next();
  EXPECT_TRUE(story.IsFinished());
  EXPECT_EQ(story.GetIndex(), 2);
}

TEST_F(VideoStoryboardTest, SlideWithoutVideoKeepsThePreviousOne) {
  Slides(R"({ Name = "a", Next = "b", Video = "short" }, { Name = "b", Text = "more" },
            { Name = "lonely", Text = "none" })");
  VideoStoryboard story;
  story.Start("a");
  cutscene::Video* first = story.GetVideo();
  story.Next();
  EXPECT_EQ(story.GetVideo(), first);
  EXPECT_EQ(story.GetCurrentSlide()->text, "more");

  VideoStoryboard lonely;
  lonely.Start("lonely");
  EXPECT_EQ(lonely.GetVideo(), nullptr);
  EXPECT_FALSE(lonely.Update(0.1f));
}

TEST_F(VideoStoryboardTest, LoopedChainIsLoggedOnceAndPlaysUpToTheRepeat) {
  Slides(R"({ Name = "a", Next = "b", Video = "short" }, { Name = "b", Next = "a" })");
  testing_support::DebugCapture log;
  VideoStoryboard story;
  story.Start("a");
  EXPECT_EQ(story.GetSlideCount(), 2);
  const std::string line = "SOMEONE MANAGED TO LOOP THE CUTSCENE ON a. CHECK THE DATA.";
  EXPECT_EQ(testing_support::CountOccurrences(log.text(), line), 1u);
}

TEST_F(VideoStoryboardTest, UnknownStartOrMissingVideoShowsNothing) {
  Slides(R"({ Name = "a", Video = "nowhere" })");
  VideoStoryboard unknown;
  unknown.Start("absent");
  EXPECT_EQ(unknown.GetSlideCount(), 0);
  EXPECT_EQ(unknown.GetIndex(), 0);
  EXPECT_FALSE(unknown.Update(0.1f));

  testing_support::DebugCapture log;
  VideoStoryboard broken;
  broken.Start("a");
  EXPECT_NE(log.text().find("Next video isn't valid! : nowhere"), std::string::npos);
  EXPECT_EQ(broken.GetVideo(), nullptr);
  EXPECT_FALSE(broken.Update(0.1f));
}

TEST_F(VideoStoryboardTest, PanelGetsTheTextsAndItsButtonsDriveTheSlides) {
  dir_.Write("ui/story.ui", R"(Panel = { Name = "story", Size = { 1, 1 }, Children = {
    { Name = "story_text", Size = { 0.5, 0.1 } }, { Name = "story_title", Size = { 0.5, 0.1 } },
    { Name = "btn_left", Size = { 0.1, 0.1 } }, { Name = "btn_right", Size = { 0.1, 0.1 } },
    { Name = "btn_skip", Size = { 0.1, 0.1 } } } })");
  Slides(R"({ Name = "a", Next = "b", Video = "short", Text = "100% first", Title = "One" },
            { Name = "b", Video = "other", Text = "second" })");
  {
    VideoStoryboard story;
    story.Start("a");
    ui::UIWidget* panel = story.GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindByName("story_text")->GetText(), "100% first");
    EXPECT_EQ(panel->FindByName("story_title")->GetText(), "One");
    EXPECT_FALSE(panel->FindByName("btn_left")->Visible);
    panel->FindByName("btn_right")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(story.GetIndex(), 1);
    EXPECT_TRUE(panel->FindByName("btn_left")->Visible);
    panel->FindByName("btn_left")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(story.GetIndex(), 0);
    panel->FindByName("btn_skip")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(story.IsFinished());
  }
  // The storyboard is gone: its buttons call nothing any more.
  ui::UIWidget* right = ui::UIManager::Instance().FindWidget("btn_right");
  ASSERT_NE(right, nullptr);
  right->FireEvent(ui::kEventLmbRelease);
}

// The demo's video slides move on by themselves: each must stay long enough to read its title
// and text at a slow pace (a second to notice the slide, then 2.5 words a second). The video's
// own length only adds to the slide's time, so the fades and the least duration must do.
TEST_F(VideoStoryboardTest, TheDemosSlidesStayLongEnoughToRead) {
  std::ifstream in(std::string(VANTOR_TEST_DATA) + "/../../data/infos/video_storyboard.lua");
  ASSERT_TRUE(in) << "the demo's video stories";
  std::stringstream script;
  script << in.rdbuf();
  dir_.Write("infos/video_storyboard.lua", script.str());
  ASSERT_TRUE(VideoStoryboardData::Instance().Reload());
  ASSERT_GT(VideoStoryboardData::Instance().Records().Size(), 0u);
  for (const auto& entry : VideoStoryboardData::Instance().Records()) {
    const cutscene::VideoStoryboardSlide& slide = *entry.second;
    std::istringstream words(slide.title + " " + slide.text);
    const auto count = std::distance(std::istream_iterator<std::string>(words),
                                     std::istream_iterator<std::string>());
    const float shown = slide.fadeIn + std::max(0.0f, slide.duration) + slide.fadeOut;
    EXPECT_GE(shown, 1.0f + static_cast<float>(count) / 2.5f) << slide.name;
  }
}

}  // namespace
