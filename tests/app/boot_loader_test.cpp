/*
 * Tests the boot sequence loader, which reads its pages from a Lua table. The tests cover page
 * timing through fade-in, stay and fade-out; click skipping and whether a page allows it; skips
 * requested from elsewhere being taken on the loader's tick; listener enabling and device
 * registration; page sounds; stays driven by the video length; and how bad files and entries are
 * logged and dropped. BootVideoApp hands out fake videos whose records the fixture owns and frees.
 * The fixture pins the game clock, so the loader's own ticks advance nothing and RunPage drives
 * each page by hand.
 */
#include "app/boot_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "core/game_clock.h"
#include "doubles/recording_sound_output.h"
#include "support/archive_builder.h"
#include "shell/game_app.h"
#include "support/temp_dir.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace {

// The fake videos the cache handed out.
struct BootFakeVideo {
  // With 60 frames the video lasts two seconds, which is what the stay-length checks below rely
  // on.
  int32_t frames = 60;
  float time = 0.0f;
  // Lives in g_bootVideos past the wrapper's destruction, so tests can read it once the loader is
  // gone.
  bool released = false;
};
std::vector<BootFakeVideo*> g_bootVideos;
// Called as a fake video goes back to the cache, that is while its page is destroyed.
std::function<void()> g_onBootVideoRelease;

class OpenedBootVideo : public BootVideo {
 public:
  explicit OpenedBootVideo(BootFakeVideo* video) : video_(video) {}
  // Marks the release before calling the hook, so the hook runs while the owning page is being
  // destroyed.
  ~OpenedBootVideo() override {
    video_->released = true;
    if (g_onBootVideoRelease) g_onBootVideoRelease();
  }
  int32_t GetFrameCount() override { return video_->frames; }
  float GetPlayTime() override { return video_->time; }
  void Tick(float dt) override { video_->time += dt; }
  void Render() override {}

 private:
  BootFakeVideo* video_;
};

// Only "intro.avi" exists.
class BootVideoApp : public GameApp {
 public:
  BootVideoApp() : GameApp(nullptr) {}
  std::string GetSaveFileName() override { return "boot.rms"; }
  // Any other name yields null, which the loader treats as a video that cannot be opened.
  std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name) override {
    if (name != "intro.avi") return nullptr;
    g_bootVideos.push_back(new BootFakeVideo);
    return std::make_unique<OpenedBootVideo>(g_bootVideos.back());
  }
};

class BootLoaderTest : public ::testing::Test {
 protected:
  BootLoaderTest() : cwd_(dir_.path()) {
    // The loader's own ticks see no time pass: the tests advance the pages by hand.
    GameClock::Instance().frameTime = 0.0f;
    GameClock::Instance().lastCounterTime = GameClock::Now();
  }
  ~BootLoaderTest() override {
    // The fake video records belong to the fixture, not to the wrappers, so they are freed only
    // after each test.
    for (BootFakeVideo* v : g_bootVideos) delete v;
    g_bootVideos.clear();
    g_onBootVideoRelease = nullptr;
  }

  // The pages' plays and stops, without the loader's per-tick updates.
  std::vector<std::string> PlaysAndStops() const {
    std::vector<std::string> out;
    for (const std::string& call : sound_.calls()) {
      // rfind at position 0 works as a starts-with test, leaving out every call that begins with
      // "update".
      if (call.rfind("update", 0) != 0) out.push_back(call);
    }
    return out;
  }

  // Rewrites pages.lua on each call, so case loops reuse the same file name.
  void Pages(const std::string& body) { dir_.Write("pages.lua", "Pages = {" + body + "}"); }

  // Ticks the current page by dt until the loader moves on; the seconds it took.
  static float RunPage(BootLoader& loader, float dt, float clickAt = -1.0f) {
    // Loops until the page index changes or the loader finishes; the 100 s cap stops a page that
    // never ends.
    const int32_t page = loader.GetCurrentPage();
    float t = 0.0f;
    while (loader.GetCurrentPage() == page && !loader.IsDone() && t < 100.0f) {
      // The 1e-4 tolerance absorbs float drift from summing dt. The skip is requested once, then
      // clickAt is cleared.
      if (clickAt >= 0.0f && t >= clickAt - 1e-4f) {
        loader.RequestSkip();
        clickAt = -1.0f;
      }
      loader.Tick();  // takes a skip request; no time passes
      BootLoaderState* state = loader.GetPage(static_cast<size_t>(page));
      // The page is ticked directly, because the loader's own tick sees zero frame time.
      state->Tick(dt);
      t += dt;
      // A second loader tick lets the loader notice the finished page in the same step, so t
      // measures the page's length without an extra dt.
      if (state->IsFinished()) loader.Tick();
    }
    return t;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  testing_support::FakeCounter counter_;
  testing_support::DebugCapture log_;
  ui::RecordingSoundOutput sound_;
  BootVideoApp app_;
};

// 1 s fade-in, 2 s stay and 1 s fade-out: an unskipped page lasts 4 s.
constexpr const char* kTimedVideo =
    "{ Type = 'video', Image = 'intro.avi', FadeIn = 1.0, StayTime = 2.0, FadeOut = 1.0 },";

TEST_F(BootLoaderTest, PageLastsItsTimesAndAClickJumpsToTheFadeOut) {
  struct Case {
    const char* what;
    float clickAt;
    float expectedLength;
  };
  // Clicking at 0.5 s in the fade-in gives 0.5 s plus a 0.5 s fade-out, 1.0 s in all. Clicking at
  // 2.0 s, inside the stay from 1 to 3, gives 2.0 s plus the full 1 s fade-out, 3.0 s in all.
  const Case cases[] = {
      {"unskipped", -1.0f, 4.0f},
      // Half-way through the fade-in: a fade-out of 0.5 s from brightness 0.5.
      {"click in fade-in", 0.5f, 1.0f},
      // During the stay: the stay ends at once, the whole fade-out plays.
      {"click in stay", 2.0f, 3.0f},
  };
  // Each case uses a fresh loader over two identical pages, so reaching page 1 shows that page 0
  // ended.
  for (const Case& c : cases) {
    Pages(std::string(kTimedVideo) + kTimedVideo);
    BootLoader loader(true);
    loader.Load("pages.lua");
    ASSERT_EQ(loader.GetPageCount(), 2u);
    loader.Tick();
    ASSERT_EQ(loader.GetCurrentPage(), 0);
    EXPECT_NEAR(RunPage(loader, 0.01f, c.clickAt), c.expectedLength, 0.04f) << c.what;
    EXPECT_EQ(loader.GetCurrentPage(), 1) << c.what;
    EXPECT_FALSE(loader.IsSkipping()) << "cleared on the page change: " << c.what;
  }
}

TEST_F(BootLoaderTest, FadeValueStartsAtTheBrightnessReachedWhenSkipped) {
  Pages(kTimedVideo);
  BootLoader loader(true);
  loader.Load("pages.lua");
  loader.Tick();
  BootLoaderState* page = loader.GetPage(0);
  page->Tick(0.5f);
  EXPECT_NEAR(page->GetFade(), 0.5f, 1e-4f);
  // Skip acts at once, unlike RequestSkip, which waits for the loader's tick.
  loader.Skip();
  page->Tick(0.001f);
  EXPECT_NEAR(page->GetFade(), 0.5f, 0.01f);
  // A second click during the fade-out changes nothing.
  const float remaining = page->fadeOut.remaining;
  loader.Skip();
  EXPECT_EQ(page->fadeOut.remaining, remaining);
}

TEST_F(BootLoaderTest, PagesThatForbidSkippingIgnoreClicksAndLaterPagesTakeThem) {
  Pages(
      "{ Type = 'video', Image = 'intro.avi', AllowSkip = false, StayTime = 1.0 },"
      "{ Type = 'video', Image = 'intro.avi', StayTime = 5.0 },");
  BootLoader loader(true);
  loader.Load("pages.lua");
  loader.Tick();
  // The first page forbids skipping, so the click at 0.2 s is ignored. With the default 1 s fades
  // it runs 1 + 1 + 1 = 3 s.
  EXPECT_NEAR(RunPage(loader, 0.01f, 0.2f), 3.0f, 0.06f);
  // The second page takes its click at 1.5 s, inside its stay from 1 to 6 s. Adding the 1 s
  // fade-out gives 2.5 s.
  EXPECT_NEAR(RunPage(loader, 0.01f, 1.5f), 2.5f, 0.06f);
  EXPECT_TRUE(loader.IsDone());
}

TEST_F(BootLoaderTest, ASkipFromAnotherThreadWaitsForTheNextTick) {
  Pages(kTimedVideo);
  BootLoader loader(true);
  loader.Load("pages.lua");
  loader.Tick();
  // RequestSkip only records the request; the skip flag and the end of the stay both wait for the
  // next Tick.
  loader.RequestSkip();
  EXPECT_FALSE(loader.IsSkipping()) << "only recorded until the loader ticks";
  EXPECT_FALSE(loader.GetPage(0)->stay.IsFinished());
  loader.Tick();
  EXPECT_TRUE(loader.IsSkipping());
  EXPECT_TRUE(loader.GetPage(0)->stay.IsFinished());
}

TEST_F(BootLoaderTest, InputReachesTheLoaderOnlyWhileItRunsAndWhenSkippable) {
  Pages(kTimedVideo);
  {
    BootLoader loader(true);
    loader.Load("pages.lua");
    EXPECT_FALSE(loader.input::KeyboardListener::IsEnabled()) << "disabled before the first tick";
    loader.Tick();
    EXPECT_TRUE(loader.input::KeyboardListener::IsEnabled());
    EXPECT_TRUE(loader.input::MouseListener::IsEnabled());
    // A default key-up is enough to request a skip from a loader built with true.
    loader.OnKeyUp(input::KeyRecord{});
    loader.Tick();
    EXPECT_TRUE(loader.IsSkipping());
  }
  // Built with false, the loader turns the click into no skip.
  BootLoader fixed(false);
  fixed.Load("pages.lua");
  fixed.Tick();
  fixed.OnButtonUp(input::ButtonRecord{}, Vec2(0.5f, 0.5f));
  fixed.Tick();
  EXPECT_FALSE(fixed.IsSkipping());
}

// The splash's worker makes and drops the loader while the main thread delivers input: no
// input may reach it before it is whole, nor once its destruction has begun.
TEST_F(BootLoaderTest, TheLoaderJoinsTheDevicesDeafAndLeavesThemBeforeItsPagesGo) {
  Pages(kTimedVideo);
  // Counts how often the loader appears across both devices' listener lists; 2 means it is
  // registered with both.
  auto listed = [](BootLoader* loader) {
    const std::vector<input::MouseListener*>& mice = input::MouseDevice::Instance().GetListeners();
    const std::vector<input::KeyboardListener*> keys =
        input::KeyboardDevice::Instance().GetListeners();
    return std::count(mice.begin(), mice.end(), static_cast<input::MouseListener*>(loader)) +
           std::count(keys.begin(), keys.end(), static_cast<input::KeyboardListener*>(loader));
  };
  auto loader = std::make_unique<BootLoader>(true);
  // The constructor already registered both listeners but left them disabled, so no input arrives
  // before Load and Tick.
  EXPECT_EQ(listed(loader.get()), 2);
  EXPECT_FALSE(loader->input::KeyboardListener::IsEnabled());
  EXPECT_FALSE(loader->input::MouseListener::IsEnabled());
  loader->Load("pages.lua");
  loader->Tick();
  ASSERT_TRUE(loader->input::MouseListener::IsEnabled()) << "running, so still listening";
  ASSERT_EQ(g_bootVideos.size(), 1u);
  BootLoader* raw = loader.get();
  std::ptrdiff_t listedAsPagesGo = -1;
  // The hook fires as the page's video is released inside the loader's destructor, and records how
  // many registrations remain at that moment.
  g_onBootVideoRelease = [&] { listedAsPagesGo = listed(raw); };
  loader.reset();
  EXPECT_EQ(listedAsPagesGo, 0) << "the loader left both devices before its pages went";
}

TEST_F(BootLoaderTest, SoundPlaysOnceAtItsTimeAndStopsWithTheLoader) {
  struct Case {
    const char* soundTime;
    float playsAt;
  };
  // With no SoundTime the sound plays at 1.0 s, the end of the 1 s fade-in. SoundTime 0 plays it
  // at once, and 2.5 plays it during the stay.
  const Case cases[] = {{"", 1.0f}, {"SoundTime = 0,", 0.0f}, {"SoundTime = 2.5,", 2.5f}};
  for (const Case& c : cases) {
    sound_.clear();
    Pages(std::string("{ Type = 'video', Image = 'intro.avi', FadeIn = 1.0, StayTime = 2.0,"
                      " Sound = 'chime', ") +
          c.soundTime + "},");
    {
      BootLoader loader(true);
      loader.Load("pages.lua");
      loader.Tick();
      BootLoaderState* page = loader.GetPage(0);
      float t = 0.0f;
      float playedAt = -1.0f;
      for (int i = 0; i < 60; ++i) {
        page->Tick(0.05f);
        // playedAt takes t before t advances, that is, the start of the tick in which the play
        // appeared.
        if (playedAt < 0.0f && !PlaysAndStops().empty()) playedAt = t;
        t += 0.05f;
      }
      EXPECT_NEAR(playedAt, c.playsAt, 0.06f) << c.soundTime;
      // Across three seconds of ticks there must be exactly one play.
      EXPECT_EQ(PlaysAndStops(), std::vector<std::string>{"play chime 1"}) << "once: " << c.soundTime;
    }
    // Leaving the block destroyed the loader, which adds the stop.
    const std::vector<std::string> expected = {"play chime 1", "stop 1"};
    EXPECT_EQ(PlaysAndStops(), expected) << "the loader's end stops the page's sound";
  }
}

TEST_F(BootLoaderTest, VideoPagesStayForTheVideoAndEndWithIt) {
  // 60 frames: two seconds.
  Pages(
      "{ Type = 'video', Image = 'intro.avi', FadeIn = 0.5, FadeOut = 0.5 },"
      "{ Type = 'video', Image = 'intro.avi', FadeIn = 0.5, FadeOut = 0.5, StayTime = 9 },"
      "{ Type = 'video', Image = 'intro.avi', FadeIn = 0.5, FadeOut = 0.5, StayTime = 9,"
      "  PlayDuringFadeIn = true },");
  BootLoader loader(true);
  loader.Load("pages.lua");
  ASSERT_EQ(loader.GetPageCount(), 3u);
  // Without a StayTime, the stay takes the video's 2 s length as soon as the page is loaded.
  EXPECT_NEAR(loader.GetPage(0)->stay.duration, 2.0f, 1e-5f);
  loader.Tick();
  // 0.5 + 2 + 0.5 = 3 s.
  EXPECT_NEAR(RunPage(loader, 0.01f), 3.0f, 0.05f);
  // A StayTime of 9 is cut short when the video ends, so the page still takes 3 s.
  EXPECT_NEAR(RunPage(loader, 0.01f), 3.0f, 0.05f) << "the stay ends when the video ends";
  // With the video running through the fade-in, it ends 1.5 s into the stay: 0.5 + 1.5 + 0.5 = 2.5
  // s.
  EXPECT_NEAR(RunPage(loader, 0.01f), 2.5f, 0.05f) << "the video ran during the fade-in";
  EXPECT_TRUE(loader.IsDone());
  ASSERT_EQ(g_bootVideos.size(), 3u);
  // The first page's video is still not released when the sequence is done, while the loader still
  // exists.
  EXPECT_FALSE(g_bootVideos[0]->released);
}

TEST_F(BootLoaderTest, BadFilesAndEntriesAreDroppedWithTheirLogLines) {
  {
    BootLoader loader(true);
    // A missing file is logged and leaves the loader with no pages.
    loader.Load("missing.lua");
    EXPECT_NE(log_.text().find("Unable to load bootloader files from file missing.lua!"),
              std::string::npos);
    loader.Tick();
    EXPECT_TRUE(loader.IsDone()) << "no pages: the first tick ends the sequence";
  }
  // The entries are an unknown type, a non-table entry, a video that cannot be opened and an
  // uppercase type. Only the last one survives, so type names match regardless of case.
  Pages(
      "{ Type = 'slideshow', Image = 'intro.avi' }, 'not a table',"
      "{ Type = 'video', Image = 'gone.avi' }, { Type = 'VIDEO', Image = 'intro.avi' },");
  BootLoader loader(true);
  loader.Load("pages.lua");
  EXPECT_NE(log_.text().find("unable to create Visual object object slideshow"), std::string::npos);
  EXPECT_NE(log_.text().find("Invalid bootloader state : slideshow found. Dropping"),
            std::string::npos);
  ASSERT_EQ(loader.GetPageCount(), 1u) << "a page without its video is dropped silently";
  EXPECT_EQ(loader.GetPage(0)->typeName, "VIDEO");
  // No FadeIn is given, so this is the default of 1 s.
  EXPECT_EQ(loader.GetPage(0)->fadeIn.duration, 1.0f);
}

TEST_F(BootLoaderTest, EmptyPagesEndOnTheFirstTick) {
  Pages("");
  BootLoader loader(true);
  loader.Load("pages.lua");
  loader.Tick();
  EXPECT_TRUE(loader.IsDone());
  // With nothing to play, the listeners stay disabled after the first tick.
  EXPECT_FALSE(loader.input::KeyboardListener::IsEnabled());
}

// An application that plays no boot videos of its own.
class NoBootVideoApp : public GameApp {
 public:
  NoBootVideoApp() : GameApp(nullptr) {}
  std::string GetSaveFileName() override { return "plain.rms"; }
};

TEST(BootLoaderWithoutVideos, VideoPagesAreDroppedWithAnError) {
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  testing_support::FakeCounter counter;
  testing_support::DebugCapture log;
  ui::RecordingSoundOutput sound;
  NoBootVideoApp app;
  // The base application opens no videos, so each video page is logged as an error and dropped.
  dir.Write("pages.lua",
            "Pages = { { Type = 'video', Image = 'intro.avi' }, { Type = 'video', Image = 'b.avi' } }");
  BootLoader loader(true);
  loader.Load("pages.lua");
  EXPECT_EQ(loader.GetPageCount(), 0u);
  // The first message is checked together with its severity tag; the second only for its text.
  EXPECT_NE(log.text().find("No boot videos in this application: intro.avi  [MSG_ERROR]"),
            std::string::npos)
      << log.text();
  EXPECT_NE(log.text().find("No boot videos in this application: b.avi"), std::string::npos);
  loader.Tick();
  EXPECT_TRUE(loader.IsDone());
}

}  // namespace
