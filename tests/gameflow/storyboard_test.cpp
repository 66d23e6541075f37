/*
 * Tests gameflow::Storyboard against a throwaway working folder. Each test writes a Lua page
 * table, and the fixture writes the story.ui panel whose named widgets the storyboard shows, hides
 * and turns on or off. The fixture also points the audio manager at a two-track music list, swaps
 * in recording audio and fake graphics, and captures the debug log. Tests then read back camera,
 * zoom, widget state, draws, sound calls and log text. The usual order is Load, sometimes Start,
 * then GoToPage, then Update with chosen time steps: GoToPage only sets a pending page, and the
 * switch happens inside the next Update, so checks on the current page follow an Update.
 */
#include "gameflow/storyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "doubles/listed_sound_map.h"
#include "doubles/recording_audio.h"
#include "core/game_rms.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "support/archive_builder.h"
#include "support/loading_progress.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

constexpr const char* kStoryPanel = R"(Panel = {
  Name = "story", Size = { 1, 1 },
  Children = {
    { Name = "story_frame", Pos = { 0.1, 0.1 }, Size = { 0.8, 0.6 } },
    { Name = "story_title", Size = { 0.5, 0.05 } },
    { Name = "story_text_container", Size = { 0.8, 0.2 },
      Children = { { Name = "story_text", Size = { 0.7, 0.1 } } } },
    { Name = "story_controls", Size = { 1, 0.1 },
      Children = { { Name = "btn_left" }, { Name = "btn_skip" }, { Name = "btn_right" } } },
  },
})";

class StoryboardTest : public DrawingGlobalsTest {
 protected:
  // cwd_ takes dir_.path(), so dir_ must be constructed first. The field order below guarantees
  // this.
  StoryboardTest() : cwd_(dir_.path()) {
    dir_.Write("ui/story.ui", kStoryPanel);
    music_.music = {"intro", "theme"};
    // The music list's order sets the track numbers: 'intro' is 0 and 'theme' is 1, which the
    // audio test reads back from GetCurrentMusic.
    audio::AudioManager::Instance().Init(&music_, false, false);
  }
  // Removing the story panel makes the next storyboard load it again from the test's own folder
  // instead of reusing a panel left over in the UIManager singleton.
  ~StoryboardTest() override {
    audio::AudioManager::ResetInstance();
    ui::UIManager& manager = ui::UIManager::Instance();
    if (ui::UIWidget* panel = manager.FindPanel("story")) manager.RemovePanel(panel, true);
  }

  // A story of the given page tables, loaded into a fresh storyboard.
  std::unique_ptr<gameflow::Storyboard> Story(const std::string& pages) {
    // Wraps the page tables in the Storyboard global that Load reads, and writes over any earlier
    // story.lua.
    dir_.Write("story.lua", "Storyboard = {" + pages + "}");
    auto story = std::make_unique<gameflow::Storyboard>();
    story->Load("story.lua");
    return story;
  }
  // Looks a widget up by name across every panel the UIManager holds, not only the story panel.
  static ui::UIWidget* Widget(const char* name) {
    return ui::UIManager::Instance().FindWidget(name);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  // Collects the debug output that the error and no-error tests search with find.
  testing_support::DebugCapture log_;
  graphics_test::FakeGraphics graphics_;
  audio::ScopedRecordingAudio audio_;
  audio::ListedSoundMap music_;
};

TEST_F(StoryboardTest, ReadsPagesWithDefaultsAndFindsThePanel) {
  // The bare string 'skipped' is not a page table, so only 'a' and 'b' become pages, hence the
  // size of 2.
  auto story = Story(
      "{ Name = 'a', Next = 'b' }, 'skipped', { Name = 'b', PanDuration = 3,"
      " AutoAdvance = 2, ShowUI = false }");
  ASSERT_EQ(story->GetPages().size(), 2u);
  const gameflow::StoryboardPage& a = *story->GetPages()[0];
  // Page 'a' sets neither effects nor durations, so these values are the loader's defaults.
  EXPECT_EQ(a.enterEffect, "none");
  EXPECT_FLOAT_EQ(a.panDuration, 1.0f);
  EXPECT_FLOAT_EQ(a.scaleDuration, 0.5f);
  EXPECT_FLOAT_EQ(a.scaleFrom, 1.2f);
  EXPECT_TRUE(a.showUI);
  EXPECT_FLOAT_EQ(story->GetPages()[1]->panDuration, 3.0f);
  EXPECT_EQ(story->GetPages()[1]->autoAdvance, 2);
  EXPECT_NE(story->GetPanel(), nullptr);
  EXPECT_EQ(story->GetStage().GetBackgroundImage(), "ui_img/blank_storyboard.jpg");
  // Load builds pages but picks none; a page becomes current only after GoToPage and an Update.
  EXPECT_EQ(story->GetCurrentPage(), nullptr);
}

TEST_F(StoryboardTest, BadScriptsAreReportedByPath) {
  dir_.Write("none.lua", "x = 1");
  gameflow::Storyboard story;
  story.Load("none.lua");
  // Neither file yields pages. The first has no Storyboard table and the second has an empty one,
  // and each message names the file's path.
  EXPECT_NE(log_.text().find("unable to load Storyboard objects from none.lua"), std::string::npos);
  dir_.Write("empty.lua", "Storyboard = {}");
  story.Load("empty.lua");
  EXPECT_NE(log_.text().find("Storyboard object file empty (empty.lua"), std::string::npos);
}

TEST_F(StoryboardTest, PagesPanAndZoomAndAutoAdvanceWhenBothEnd) {
  auto story = Story(
      "{ Name = 'one', BGScene = 'hills', FromX = 0, ToX = 1, PanDuration = 2, ScaleFrom = 1,"
      "  ScaleTo = 2, ScaleDuration = 1, AutoAdvance = 1, Next = 'two' },"
      "{ Name = 'two', BGScene = 'hills', FromX = 0.25, ToX = 0.75, PanDuration = 0,"
      "  ScaleDuration = 0, ScaleTo = 1.5, Next = 'END' }");
  story->GetStage().freeCamera = true;
  story->Start();
  // The page is named 'one' but looked up as "ONE", so page names match without regard to case.
  ASSERT_TRUE(story->GoToPage("ONE"));
  EXPECT_FALSE(Widget("story_controls")->Active) << "auto advance 1 disables the controls";
  // The zero step only performs the pending switch to 'one'; no time passes.
  story->Update(0.0f);
  ASSERT_EQ(story->GetCurrentPage(), story->GetPages()[0].get());
  EXPECT_EQ(story->GetStage().GetBackgroundImage(), "hills") << "no scene script: an image";
  story->Update(0.5f);
  EXPECT_FALSE(Widget("story_controls")->Active) << "and stay off on that page";
  // Pan 0 to 1 over 2 s at t = 0.5 gives 0.25. Scale 1 to 2 over 1 s at t = 0.5 gives 1.5 for both
  // zoom readings.
  EXPECT_NEAR(story->GetStage().GetCameraPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(story->GetZoom(0), 1.5f, 1e-5f);
  EXPECT_NEAR(story->GetZoom(1), 1.5f, 1e-5f);
  // t is now 1.5 s. The scale ended at 1 s but the 2 s pan has not, and auto advance waits for
  // both.
  story->Update(1.0f);
  EXPECT_EQ(story->GetCurrentPage(), story->GetPages()[0].get()) << "pan not over yet";
  // The next page has the same scene name: it is not loaded again, only the camera is aimed.
  story->GetStage().SetBackgroundImage("marker");
  // t reaches 2.0 s, the pan ends, and page 'one' advances itself to 'two'.
  story->Update(0.5f);
  EXPECT_EQ(story->GetCurrentPage(), story->GetPages()[1].get());
  EXPECT_EQ(story->GetStage().GetBackgroundImage(), "marker");
  story->Update(0.0f);
  // With a duration of 0 the camera lands on ToX at once. The zoom of 1.5 is the ScaleTo value
  // reached without animation.
  EXPECT_NEAR(story->GetStage().GetCameraPosition().x, 0.75f, 1e-5f) << "duration 0: at the end";
  EXPECT_NEAR(story->GetZoom(0), 1.5f, 1e-5f);
  // Page 'two' has no AutoAdvance, so its controls are active again.
  EXPECT_TRUE(Widget("story_controls")->Active);
  // The camera may be put anywhere by hand.
  story->SetCameraPosition(0.4f, 0.3f);
  EXPECT_NEAR(story->GetStage().GetCameraPosition().x, 0.4f, 1e-5f);
  EXPECT_NEAR(story->GetStage().GetCameraPosition().y, 0.3f, 1e-5f);
}

TEST_F(StoryboardTest, PagesTakeTheirSceneScriptOrTheirPictureWithoutErrors) {
  // Written under storyboard/ so that page 'sky' finds a scene script for its BGScene name. Page
  // 'moon' finds none and is shown as a picture.
  dir_.Write("storyboard/sky.lua",
             "BGScene = { Info = { Min = { 0, 0 }, Max = { 1, 1 }, Width = 2, Height = 2,"
             " TileSize = { 0.5, 0.5 } },"
             " BackgroundTiles = { { Img = 'top.png', x = 0, y = 0 }, { Img = 'top.png', x = 1,"
             " y = 0 }, { Img = 'low.png', x = 0, y = 1 }, { Img = 'low.png', x = 1, y = 1 } } }");
  graphics_.AddImage("top.png", 128, 128);
  graphics_.AddImage("low.png", 128, 128);
  graphics_.AddImage("ui_img/blank_storyboard.jpg", 64, 64);
  graphics_.AddImage("scenes/moon.png", 64, 64);
  // The panel's load steps the application's loading bar, as in the game.
  testing_support::UseLoadingCallback([](void*) {}, nullptr);
  auto story = Story(
      "{ Name = 'sky', BGScene = 'sky', Next = 'moon' },"
      "{ Name = 'moon', BGScene = 'scenes/moon.png', Next = 'END' }");
  story->Start();
  ASSERT_TRUE(story->GoToPage("sky"));
  story->Update(0.0f);
  // The scene script lays its tiles over the whole page.
  EXPECT_EQ(story->GetStage().GetGridWidth(), 2);
  EXPECT_EQ(story->GetStage().GetGridHeight(), 2);
  EXPECT_NEAR(story->GetStage().GetTileSize().x, 0.5f, 1e-6f);
  ASSERT_TRUE(story->NextPage());
  story->Update(0.0f);
  EXPECT_EQ(story->GetStage().GetBackgroundImage(), "scenes/moon.png");
  // Each phrase must be absent from the whole log captured so far, not just the lines written
  // since the last page.
  for (const char* absent : {"MSG_ERROR", "Unable to load script", "Case sensitivity"}) {
    EXPECT_EQ(log_.text().find(absent), std::string::npos) << absent << " in " << log_.text();
  }
}

TEST_F(StoryboardTest, EndInAnyCaseFinishesAndAnEmptyNextStays) {
  // Each spelling of END ends the story: NextPage refuses, the storyboard reports finished, and
  // the controls go off.
  for (const char* end : {"END", "end", "End"}) {
    auto story = Story(std::string("{ Name = 'p', Next = '") + end + "' }, { Name = 'q' }");
    story->GoToPage("p");
    story->Update(0.0f);
    EXPECT_FALSE(story->NextPage());
    EXPECT_TRUE(story->IsFinished()) << end;
    EXPECT_FALSE(Widget("story_controls")->Active);
  }
  // A page with no Next stays put and does not count as finished.
  auto story = Story("{ Name = 'p' }");
  story->GoToPage("p");
  story->Update(0.0f);
  EXPECT_FALSE(story->NextPage());
  EXPECT_FALSE(story->IsFinished());
  EXPECT_EQ(story->GetCurrentPage(), story->GetPages()[0].get());
  // No Prev means PrevPage fails too, and an unknown page name is refused.
  EXPECT_FALSE(story->PrevPage());
  EXPECT_FALSE(story->GoToPage("nowhere"));
}

TEST_F(StoryboardTest, FadesRunBetweenPagesAndBlockOtherPageChanges) {
  auto story = Story(
      "{ Name = 'a', ExitEffect = 'FADEOUT', Next = 'b' },"
      "{ Name = 'b', EnterEffect = 'FadeIn', Prev = 'a', Next = 'c' },"
      "{ Name = 'c', EnterEffect = 'sparkle', Prev = 'b' }");
  story->GoToPage("a");
  story->Update(0.0f);
  // Page 'a' has no Prev, so the left button is hidden. Once 'b', which has a Prev, is pending,
  // the button shows.
  EXPECT_FALSE(Widget("btn_left")->Visible);
  ASSERT_TRUE(story->NextPage());
  ASSERT_NE(story->GetExitTransition(), nullptr);
  ASSERT_NE(story->GetEnterTransition(), nullptr);
  // GoToPage returns true during a fade, but the pending page stays 'b'.
  EXPECT_TRUE(story->GoToPage("c")) << "ignored while a fade runs";
  EXPECT_EQ(story->GetPendingPage(), story->GetPages()[1].get());
  EXPECT_TRUE(Widget("btn_left")->Visible);

  // The fade-out darkens the old page, then the new one shows and fades in.
  story->Update(0.2f);
  story->Render();
  ASSERT_FALSE(graphics_.draws.empty());
  // After 0.2 s of the 0.4 s fade-out, half of 255 is about 127, which the top byte of the last
  // draw's vertex colour must equal.
  EXPECT_EQ(graphics_.draws.back().vertices[0].color >> 24, 127u);
  EXPECT_EQ(graphics_.draws.back().vertices.size(), 6u);
  EXPECT_FALSE(Widget("story_controls")->Active);
  EXPECT_FALSE(Widget("story_text_container")->Visible);
  // 0.2 + 0.25 = 0.45 s passes the 0.4 s fade-out, which clears the exit transition. The following
  // zero step then switches to 'b'.
  story->Update(0.25f);
  EXPECT_EQ(story->GetExitTransition(), nullptr);
  story->Update(0.0f);
  EXPECT_EQ(story->GetCurrentPage(), story->GetPages()[1].get());
  graphics_.draws.clear();
  story->Render();
  // Only the black fade-in quad is drawn, fully opaque at the start of the fade.
  ASSERT_EQ(graphics_.draws.size(), 1u);
  EXPECT_EQ(graphics_.draws[0].vertices[0].color >> 24, 255u) << "the fade-in starts black";
  // 0.5 s passes the 0.4 s fade-in, and the controls come back.
  story->Update(0.5f);
  EXPECT_EQ(story->GetEnterTransition(), nullptr);
  EXPECT_TRUE(Widget("story_controls")->Active);

  // An unknown effect name gives no transition.
  ASSERT_TRUE(story->NextPage());
  EXPECT_EQ(story->GetEnterTransition(), nullptr);
  EXPECT_EQ(story->GetExitTransition(), nullptr);
}

// From the moment a page starts to fade out until the next one has faded in, the controls take
// no click and the old page's text is gone while it fades; the page may turn by a Next or by
// itself (a title card that advances but keeps its controls).
TEST_F(StoryboardTest, ControlsStayOffThroughAnExitFadeAndTheFollowingEnterFade) {
  // Runs once with page 'a' turned by a NextPage call and once with 'a' turning itself after its
  // 0.5 s pan and scale.
  for (const bool byItself : {false, true}) {
    SCOPED_TRACE(byItself ? "turned by itself" : "turned by Next");
    auto story =
        Story(std::string("{ Name = 'a', Text = 'first', ExitEffect = 'fadeout',") +
              (byItself ? " PanDuration = 0.5, ScaleDuration = 0.5, AutoAdvance = 2," : "") +
              " Next = 'b' },"
              "{ Name = 'b', Text = 'second', EnterEffect = 'fadein', Next = 'END' }");
    story->Start();
    ASSERT_TRUE(story->GoToPage("a"));
    story->Update(0.0f);
    ASSERT_TRUE(Widget("story_controls")->Active);
    if (!byItself) {
      ASSERT_TRUE(story->NextPage());
    }
    // The loop counts frames spent in the exit fade, then frames in the enter fade. It stops at
    // the first frame after the enter fade, or after 120 frames (2 s).
    int exitFrames = 0;
    int enterFrames = 0;
    int frame = 0;
    for (; frame < 120; ++frame) {
      story->Update(1.0f / 60.0f);
      if (story->GetExitTransition()) {
        ++exitFrames;
        EXPECT_FALSE(Widget("story_controls")->Active) << "exit fade, frame " << frame;
        EXPECT_FALSE(Widget("story_text_container")->Visible) << "exit fade, frame " << frame;
      } else if (exitFrames > 0 && story->GetEnterTransition()) {
        ++enterFrames;
        EXPECT_FALSE(Widget("story_controls")->Active) << "enter fade, frame " << frame;
      } else if (enterFrames > 0) {
        break;
      }
    }
    // Both fades last 0.4 s: 24 frames each, give or take the frame that ends them.
    EXPECT_GE(exitFrames, 23);
    EXPECT_GE(enterFrames, 22);
    EXPECT_EQ(story->GetCurrentPage(), story->GetPages()[1].get());
    EXPECT_TRUE(Widget("story_controls")->Active) << "live again once the page has faded in";
  }
}

// Finished while its page fades out (a Skip or the end of the story), the storyboard still turns
// to the page that was coming and lets it fade in; its owner waits for that before it ends.
TEST_F(StoryboardTest, FinishedWhileAPageFadesOutStillShowsTheComingPage) {
  auto story = Story(
      "{ Name = 'a', ExitEffect = 'fadeout', Next = 'b' },"
      "{ Name = 'b', EnterEffect = 'fadein', Next = 'END' }");
  story->GoToPage("a");
  story->Update(0.0f);
  ASSERT_TRUE(story->NextPage());
  story->Update(0.1f);
  story->Finish();
  EXPECT_TRUE(story->IsFinished());
  story->Update(0.35f);
  EXPECT_EQ(story->GetExitTransition(), nullptr);
  story->Update(0.0f);
  EXPECT_EQ(story->GetCurrentPage(), story->GetPages()[1].get()) << "the coming page";
  EXPECT_EQ(story->GetPendingPage(), nullptr);
  ASSERT_NE(story->GetEnterTransition(), nullptr) << "and its fade-in";
  story->Update(0.3f);
  EXPECT_NE(story->GetEnterTransition(), nullptr);
  story->Update(0.15f);
  EXPECT_EQ(story->GetEnterTransition(), nullptr);
  EXPECT_TRUE(story->IsFinished());
}

// A page that advances by itself asks for its next page once: the exit fade runs to its end and
// the next page follows, whether or not it fades in, and its controls come back.
TEST_F(StoryboardTest, AnAutoAdvancingPageFadesOutOnceAndSwitches) {
  // Auto advance 1 and 2, each tried with and without a fade-in on the next page.
  struct Case {
    int autoAdvance;
    const char* enterEffect;
  } cases[] = {{1, "none"}, {2, "none"}, {1, "fadein"}, {2, "fadein"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AutoAdvance " << c.autoAdvance << ", " << c.enterEffect);
    auto story = Story("{ Name = 'a', ExitEffect = 'fadeout', PanDuration = 1, ScaleDuration = 1,"
                       "  AutoAdvance = " + std::to_string(c.autoAdvance) + ", Next = 'b' },"
                       "{ Name = 'b', EnterEffect = '" + std::string(c.enterEffect) +
                       "', PanDuration = 5, ScaleDuration = 5, Next = 'END' }");
    story->Start();
    ASSERT_TRUE(story->GoToPage("a"));
    // Keeps each distinct exit transition object seen. A fade-out that restarted would show up as
    // a second entry.
    std::vector<const gameflow::StoryboardTransition*> exits;
    float switchedAt = -1.0f;
    int liveOnB = 0;
    for (int frame = 1; frame <= 60; ++frame) {
      story->Update(0.05f);
      const gameflow::StoryboardTransition* exit = story->GetExitTransition();
      if (exit && std::find(exits.begin(), exits.end(), exit) == exits.end()) exits.push_back(exit);
      // Records the time of the first frame on which 'b' is current, as 0.05 s times the frame
      // number.
      if (switchedAt < 0.0f && story->GetCurrentPage() == story->GetPages()[1].get()) {
        switchedAt = 0.05f * static_cast<float>(frame);
      }
      // Counts the frames after the switch on which the controls are active.
      if (switchedAt >= 0.0f && Widget("story_controls")->Active) ++liveOnB;
    }
    EXPECT_EQ(exits.size(), 1u) << "one fade-out";
    // The pan ends at 1 s, the fade takes 0.4 s, the switch follows in the next update.
    EXPECT_GT(switchedAt, 1.3f);
    EXPECT_LT(switchedAt, 1.6f);
    EXPECT_FALSE(story->IsFinished());
    // About 31 frames remain after the switch. Even with 8 frames of a 0.4 s fade-in, more than 20
    // are live.
    EXPECT_GT(liveOnB, 20) << "the next page's controls are live";
  }
}

TEST_F(StoryboardTest, TextNamesTheCurrentProfileAndTheTitleHidesWhenEmpty) {
  lang::StrMan::Instance().Add("STORY_HELLO",
                               std::make_unique<lang::StrEntry>(lang::StrEntry{u"Dear %PARAM%,"}));
  // A GameRMS saving into the test folder holds the profile whose name fills %PARAM%.
  GameRMS rms;
  rms.SetSaveLocation(dir_.path() + "/", "story.rms");
  rms.Load();
  GameRMS* previous = GameRMS::Instance();
  // The instance is swapped in only around GoToPage and Update, because the page text is filled in
  // during Update. The previous instance is restored before the checks.
  GameRMS::SetInstance(&rms);
  ASSERT_TRUE(rms.AddProfile("Mira", "", ""));
  auto story = Story(
      "{ Name = 'p', Text = 'STORY_HELLO', Title = 'Chapter' },"
      "{ Name = 'q', Text = '' }");
  story->GoToPage("p");
  story->Update(0.0f);
  GameRMS::SetInstance(previous);
  // %PARAM% in the string entry is replaced with the current profile's name.
  EXPECT_EQ(Widget("story_text")->GetDisplayTextW(), u"Dear Mira,");
  EXPECT_TRUE(Widget("story_title")->Visible);
  EXPECT_EQ(Widget("story_title")->GetText(), "Chapter");
  EXPECT_TRUE(Widget("story_text_container")->Visible);

  // Empty title and text hide both the title and the whole text container.
  story->SetText("", "");
  EXPECT_FALSE(Widget("story_title")->Visible);
  EXPECT_FALSE(Widget("story_text_container")->Visible);
}

TEST_F(StoryboardTest, PagesPlayTheirAudioAndStopItOnTheNextPageAndAtTheEnd) {
  auto story = Story(
      "{ Name = 'a', Voiceover = 'vo_a', Sound = 'wind', Music = 'theme',"
      "  Next = 'b', ShowUI = false },"
      "{ Name = 'b', Voiceover = 'vo_b', Next = 'END' }");
  story->GoToPage("a");
  story->Update(0.0f);
  // ShowUI = false on page 'a' hides the story frame.
  EXPECT_FALSE(Widget("story_frame")->Visible);
  story->NextPage();
  story->Update(0.0f);
  story->Finish();
  std::vector<std::string> playsAndStops;
  // Keeps only play and stop calls, in the order they were made. Music does not appear here; it is
  // read from the AudioManager below.
  for (const std::string& call : audio_->calls) {
    if (call.rfind("play ", 0) == 0 || call.rfind("stop ", 0) == 0) playsAndStops.push_back(call);
  }
  // Page 'a''s voiceover and sound start, both are stopped before page 'b''s voiceover plays, and
  // Finish stops that one.
  const std::vector<std::string> expected = {"play vo_a 1", "play wind 1", "stop 1",
                                             "stop 2",      "play vo_b 1", "stop 3"};
  EXPECT_EQ(playsAndStops, expected);
  // 'theme' is entry 1 of the music list the fixture set up.
  EXPECT_EQ(audio::AudioManager::Instance().GetCurrentMusic(), 1) << "the page's music";
}

TEST_F(StoryboardTest, ImagesFitTheStoryFrameOrCoverTheScreen) {
  graphics_.AddImage("page.png", 400, 300);
  std::unique_ptr<Image> image = graphics_.LoadTexture("page.png");
  // An 800 x 600 screen gives a story frame of 640 x 480 pixels starting at x = 80.
  ScreenMetrics.width = 800;
  ScreenMetrics.height = 600;
  auto story = Story("{ Name = 'p' }");
  story->fitImages = true;
  // With fitImages on, the 400 x 300 picture fills the frame and repeats: 640 / 400 = 1.6 and 480
  // / 300 = 1.2 in texture coordinates.
  story->DrawImage(image.get(), 0.0f, 0.0f, true);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  const std::vector<ScreenVertex>& fit = graphics_.draws[0].vertices;
  ASSERT_EQ(fit.size(), 6u);
  EXPECT_EQ(graphics_.draws[0].texture, image.get());
  // The frame is 0.8 x 0.6 of the screen; the picture half the screen each way.
  float maxU = 0.0f, maxV = 0.0f, minX = 1e9f, maxX = 0.0f;
  for (const ScreenVertex& v : fit) {
    maxU = std::max(maxU, v.u);
    maxV = std::max(maxV, v.v);
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  EXPECT_NEAR(maxU, 1.6f, 1e-4f);
  EXPECT_NEAR(maxV, 1.2f, 1e-4f);
  // 0.1 x 800 = 80 on the left, and 80 + 640 = 720 on the right.
  EXPECT_NEAR(minX, 80.0f, 1.0f);
  EXPECT_NEAR(maxX, 720.0f, 1.0f);
  EXPECT_TRUE(graphics_.calls.empty()) << "no blend states while fitting";

  story->fitImages = false;
  // With fitImages off, the picture covers the screen. Four render-state calls come around the
  // draw, and the texture's height runs to 600 / 800 = 0.75.
  story->DrawImage(image.get(), 0.0f, 0.0f, true);
  const std::vector<std::string> states = {"SetRenderState(6, 7)", "SetRenderState(7, 3)",
                                           "SetRenderState(6, 7)", "SetRenderState(7, 8)"};
  EXPECT_EQ(graphics_.calls, states);
  ASSERT_EQ(graphics_.draws.size(), 2u);
  maxV = 0.0f;
  for (const ScreenVertex& v : graphics_.draws[1].vertices) maxV = std::max(maxV, v.v);
  EXPECT_NEAR(maxV, 0.75f, 1e-4f) << "H / W";
  // A null image draws nothing, so the draw count stays at 2.
  story->DrawImage(nullptr, 0.0f, 0.0f, false);
  EXPECT_EQ(graphics_.draws.size(), 2u);
}

TEST_F(StoryboardTest, LoadingAgainForgetsThePendingPage) {
  auto story = Story("{ Name = 'a', Next = 'b' }, { Name = 'b' }");
  story->GoToPage("a");
  // GoToPage has only queued 'a'; no Update has made it current yet.
  ASSERT_NE(story->GetPendingPage(), nullptr);
  dir_.Write("other.lua", "Storyboard = { { Name = 'z' } }");
  // Loading replaces the pages, so the queued pointer to the old page 'a' must be cleared along
  // with the current page.
  story->Load("other.lua");
  EXPECT_EQ(story->GetPendingPage(), nullptr);
  EXPECT_EQ(story->GetCurrentPage(), nullptr);
  story->Update(0.1f);  // would show a deleted page
  EXPECT_EQ(story->GetCurrentPage(), nullptr);
}

// The demo's stories: a page that moves on by itself must stay long enough to read its
// words at a slow pace (2.5 words a second, a second to notice the page); a page with more
// to say waits for the player.
TEST_F(StoryboardTest, TheDemosAutoAdvancingPagesStayLongEnoughToRead) {
  // Reads the game's own cutscene data relative to the test data folder, then copies it into the
  // test folder so Load finds it there.
  std::ifstream in(std::string(VANTOR_TEST_DATA) + "/../../data/infos/cutscene.lua");
  ASSERT_TRUE(in) << "the demo's page stories";
  std::stringstream script;
  script << in.rdbuf();
  dir_.Write("demo_story.lua", script.str());
  gameflow::Storyboard story;
  story.Load("demo_story.lua");
  ASSERT_FALSE(story.GetPages().empty());
  int autoPages = 0;
  for (const auto& page : story.GetPages()) {
    // Pages that wait for the player have no reading-time rule.
    if (page->autoAdvance == 0) continue;
    ++autoPages;
    std::istringstream words(page->title + " " + page->text);
    const auto count = std::distance(std::istream_iterator<std::string>(words),
                                     std::istream_iterator<std::string>());
    // A page shows for the longer of its pan and scale. For example, 10 words need 1 + 10 / 2.5 =
    // 5 s.
    const float shown = std::max({0.0f, page->panDuration, page->scaleDuration});
    EXPECT_GE(shown, 1.0f + static_cast<float>(count) / 2.5f) << page->name;
  }
  // Keeps the check from passing trivially if no page in the data advances by itself.
  EXPECT_GT(autoPages, 0) << "the demo still shows a page that moves on by itself";
}

}  // namespace
