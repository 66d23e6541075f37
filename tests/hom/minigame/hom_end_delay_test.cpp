// End delays: the timed wait and its click-to-continue prompt, skipping before and after the
// start, the particle-grid and video kinds, and the factory's fallback and letter case.
#include "hom/minigame/hom_end_delay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "graphics/fake_graphics.h"
#include "graphics/graphics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// A room that records the text and duration of each tooltip in order. Every call must pass 9999 as
// the word argument, or the test fails.
class PromptRoom : public hom::HOMRoom {
 public:
  void ShowTooltip(const std::string& text, float seconds, int32_t word) override {
    tooltips.emplace_back(text, seconds);
    EXPECT_EQ(word, 9999);
  }
  std::vector<std::pair<std::string, float>> tooltips;
};

// Listener for both delay events: user carries the address of the events vector, and first is the
// minigame. Key 1 (the started listener) gives "started:", any other key gives "ended:", followed
// by the minigame's data name.
void NoteDelayEvent(void* first, uint64_t key, uintptr_t user) {
  auto* out = reinterpret_cast<std::vector<std::string>*>(user);
  out->push_back(std::string(key == 1 ? "started:" : "ended:") +
                 static_cast<hom::HOMMinigameBase*>(first)->GetDataName());
}

// Each test registers its listeners with keys 1 and 2 on the shared open-minigames instance and
// removes them in the destructor. Without the removal, a later test would fire callbacks into this
// test's destroyed events_ vector.
class EndDelayTest : public MinigameTest {
 protected:
  EndDelayTest() {
    hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
    open.onEndDelayStarted.AddListener(1, &NoteDelayEvent, reinterpret_cast<uintptr_t>(&events_));
    open.onEndDelayEnded.AddListener(2, &NoteDelayEvent, reinterpret_cast<uintptr_t>(&events_));
  }
  ~EndDelayTest() override {
    hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
    open.onEndDelayStarted.RemoveListener(1);
    open.onEndDelayEnded.RemoveListener(2);
  }

  // Loads the named record into the game, then builds the delay kind named by its EndDelayFX. The
  // caller owns the result.
  std::unique_ptr<hom::HOMMinigameEndDelay> Make(FakeMinigame& game, const std::string& record) {
    game.LoadData(hom::MinigameData::Instance().Find(record));
    return std::unique_ptr<hom::HOMMinigameEndDelay>(
        hom::HOMEndDelayFactory::Instance().Create(game.data->EndDelayFX, &game));
  }

  // Updates in steps of 0.1 s until finished; the seconds it took, or -1 after the limit.
  static float RunToEnd(hom::HOMMinigameEndDelay& delay, float limit) {
    // t grows after each update, so the returned time includes the step that finished. A 2 s wait
    // that ends after 20 or 21 steps returns about 2.0 or 2.1.
    float t = 0.0f;
    while (t < limit) {
      delay.Update(0.1f);
      t += 0.1f;
      if (delay.finished) return t;
    }
    return -1.0f;
  }

  std::vector<std::string> events_;
};

// A WinDelay of 0 or below falls back to two seconds; a positive one, here 3.5, is used as it is.
TEST_F(EndDelayTest, DefaultKindWaitsWinDelayOrTwoSecondsAndFiresBothEvents) {
  Minigames(
      "{ Name = 'zero', Type = 'fake', WinDelay = 0 },"
      "{ Name = 'none', Type = 'fake', WinDelay = -1 },"
      "{ Name = 'long', Type = 'fake', WinDelay = 3.5 }");
  const struct {
    const char* record;
    float seconds;
  } cases[] = {{"zero", 2.0f}, {"none", 2.0f}, {"long", 3.5f}};
  for (const auto& c : cases) {
    events_.clear();
    FakeMinigame game(parent_);
    auto delay = Make(game, c.record);
    ASSERT_NE(delay, nullptr);
    delay->Update(5.0f);  // not started: nothing runs
    EXPECT_FALSE(delay->finished);
    delay->Start();
    EXPECT_TRUE(delay->running);
    // The expected c.seconds + 0.05 with a margin of 0.06 accepts finishing on either of two
    // neighbouring 0.1 s steps, which covers float drift in the accumulated t.
    EXPECT_NEAR(RunToEnd(*delay, 10.0f), c.seconds + 0.05f, 0.06f) << c.record;
    const std::string name = c.record;
    EXPECT_EQ(events_, (std::vector<std::string>{"started:" + name, "ended:" + name}));
    // Finished is final for this kind: no further event.
    delay->Update(0.1f);
    EXPECT_EQ(events_.size(), 2u);
    // Reset keeps the duration for a restart.
    delay->Reset();
    EXPECT_FALSE(delay->running || delay->finished);
    // After Reset the timer's remaining time is back to the full duration, so a second Start waits
    // as long as the first.
    EXPECT_FLOAT_EQ(delay->timer.remaining, c.seconds);
  }
}

// With ClickContinue the win delay is ignored: time alone never finishes the wait. The prompt
// tooltip is shown for 4 s at a time while it runs.
TEST_F(EndDelayTest, ClickContinueWaitsForAClickAndKeepsThePromptUpUntilThen) {
  Minigames("{ Name = 'click', Type = 'fake', ClickContinue = true, WinDelay = 0.5 }");
  PromptRoom room;
  FakeMinigame game(&room);
  auto delay = Make(game, "click");
  delay->Start();
  EXPECT_EQ(RunToEnd(*delay, 5.0f), -1.0f);  // never by time
  ASSERT_FALSE(room.tooltips.empty());
  EXPECT_EQ(room.tooltips.back(), std::make_pair(std::string("CLICK_TO_CONTINUE"), 4.0f));
  // Skip only marks the delay; it finishes at the next Update, even one of zero seconds, which
  // also replaces the prompt with an empty tooltip of 0.1 s.
  EXPECT_TRUE(delay->Skip(false));
  EXPECT_FALSE(delay->finished);
  delay->Update(0.0f);
  EXPECT_TRUE(delay->finished);
  EXPECT_EQ(room.tooltips.back(), std::make_pair(std::string(), 0.1f));
}

// Before Start an unforced Skip is refused, and updates neither run nor finish the delay.
TEST_F(EndDelayTest, SkipBeforeStartNeedsForce) {
  Minigames("{ Name = 'plain', Type = 'fake' }");
  FakeMinigame game(parent_);
  auto delay = Make(game, "plain");
  EXPECT_FALSE(delay->Skip(false));
  delay->Update(0.1f);
  EXPECT_FALSE(delay->running || delay->finished);
  // Without ClickContinue a plain click does not shorten a running wait.
  delay->Start();
  EXPECT_FALSE(delay->Skip(false));
  delay->Reset();
  events_.clear();
  // A forced skip on a reset delay sets it running directly; the finish still waits for the next
  // Update.
  EXPECT_TRUE(delay->Skip(true));
  EXPECT_TRUE(delay->running);
  delay->Update(0.0f);
  EXPECT_TRUE(delay->finished);
  // A forced skip does not go through Start, so only the end is told.
  EXPECT_EQ(events_, std::vector<std::string>{"ended:plain"});
}

// Kind names match regardless of letter case. The parameter runs from the first '[' to the last
// ']', so "VIDEO[a[b]]" gives "a[b]". An unknown kind yields the plain timed delay, with its
// bracket parameter dropped and the two-second default, because 'g' has no WinDelay.
TEST_F(EndDelayTest, FactoryFoldsCaseAndFallsBackToDefaultWithoutTheParameter) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  FakeMinigame game(parent_);
  hom::HOMEndDelayFactory& factory = hom::HOMEndDelayFactory::Instance();
  std::unique_ptr<hom::HOMMinigameEndDelay> fx(factory.Create("GraphFX[sparks]", &game));
  ASSERT_NE(dynamic_cast<hom::HOMMinigameEndDelayGraphFX*>(fx.get()), nullptr);
  EXPECT_EQ(fx->param, "sparks");
  EXPECT_FALSE(fx->timed);
  std::unique_ptr<hom::HOMMinigameEndDelay> video(factory.Create("VIDEO[a[b]]", &game));
  ASSERT_NE(dynamic_cast<hom::HOMMinigameEndDelayVideo*>(video.get()), nullptr);
  EXPECT_EQ(video->param, "a[b]");
  std::unique_ptr<hom::HOMMinigameEndDelay> unknown(factory.Create("flash[2]", &game));
  ASSERT_NE(unknown, nullptr);
  const hom::HOMMinigameEndDelay& plain = *unknown;
  EXPECT_EQ(typeid(plain), typeid(hom::HOMMinigameEndDelay));
  EXPECT_EQ(unknown->param, "");
  EXPECT_TRUE(unknown->timed);
  EXPECT_FLOAT_EQ(unknown->timer.duration, 2.0f);
  // A present kind is kept without the replace flag.
  factory.Add(
      "video", [](hom::HOMMinigameBase* m) { return new hom::HOMMinigameEndDelay(m); }, false);
  // Because of the false flag, the earlier "video" registration still answers, so Create returns
  // the video kind.
  std::unique_ptr<hom::HOMMinigameEndDelay> kept(factory.Create("video", &game));
  EXPECT_NE(dynamic_cast<hom::HOMMinigameEndDelayVideo*>(kept.get()), nullptr);
}

// "once" is a non-looping grid file whose one grid progresses for 0.5 s; "loop" loops. A bare
// "graphfx" has no file name at all.
TEST_F(EndDelayTest, GraphFXSkipsOnlyWhenLoopingAndEndsWhenItsGridsHaveRun) {
  dir_.Write("effects/once.lua",
             "SFXGridData = { Looping = false } SFXGrid = { { Progress = 0.5 } }");
  dir_.Write("effects/loop.lua",
             "SFXGridData = { Looping = true } SFXGrid = { { Progress = 100 } }");
  Minigames(
      "{ Name = 'once', Type = 'fake', EndDelayFX = 'graphfx[once]' },"
      "{ Name = 'loop', Type = 'fake', EndDelayFX = 'graphfx[loop]' },"
      "{ Name = 'bare', Type = 'fake', EndDelayFX = 'graphfx' }");
  {
    FakeMinigame game(parent_);
    auto delay = Make(game, "once");
    delay->Start();
    ASSERT_TRUE(delay->running);
    // A non-looping grid cannot be cut short by an unforced skip.
    EXPECT_FALSE(delay->Skip(false));
    // Five or six 0.1 s steps around the grid's 0.5 s both fall within 0.55 ± 0.06.
    EXPECT_NEAR(RunToEnd(*delay, 5.0f), 0.55f, 0.06f);
    // It evaluates again while updated and tells the end every time.
    delay->Update(0.1f);
    // Only "ended" entries appear: starting this kind told no start event, and the extra update
    // told a second end.
    EXPECT_EQ(events_, (std::vector<std::string>{"ended:once", "ended:once"}));
  }
  {
    FakeMinigame game(parent_);
    auto delay = Make(game, "loop");
    delay->Start();
    // A looping grid never ends on its own, so here an unforced skip is accepted and finishes the
    // delay on the next update.
    EXPECT_TRUE(delay->Skip(false));
    delay->Update(0.1f);
    EXPECT_TRUE(delay->finished);
  }
  {
    events_.clear();
    FakeMinigame game(parent_);
    auto delay = Make(game, "bare");
    delay->Start();
    // Without a file name the delay finishes inside Start, is not running, logs the message and
    // tells neither event.
    EXPECT_TRUE(delay->finished);
    EXPECT_FALSE(delay->running);
    EXPECT_TRUE(Logged("No graphfx file specified for minigame bare !!!"));
    EXPECT_TRUE(events_.empty());
  }
}

TEST_F(EndDelayTest, AGraphFXDelayStartedAgainRunsAfreshAfterASkip) {
  dir_.Write("effects/loop.lua",
             "SFXGridData = { Looping = true } SFXGrid = { { Progress = 100 } }");
  Minigames("{ Name = 'loop', Type = 'fake', EndDelayFX = 'graphfx[loop]' }");
  FakeMinigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("loop"));
  // StartEndDelay creates the minigame's delay from its record and keeps it in game.endDelay.
  game.StartEndDelay(false);
  hom::HOMMinigameEndDelay* delay = game.endDelay;
  ASSERT_NE(dynamic_cast<hom::HOMMinigameEndDelayGraphFX*>(delay), nullptr);
  delay->Start();
  ASSERT_TRUE(delay->Skip(false));
  delay->Update(0.1f);
  ASSERT_TRUE(delay->finished);
  // The minigame's next win sequence restarts the same delay: the old skip is forgotten.
  game.StartEndDelay(false);
  // The second call reuses the same object rather than building a new one, and clears both its
  // finished and running flags.
  EXPECT_EQ(game.endDelay, delay);
  EXPECT_FALSE(delay->finished);
  EXPECT_FALSE(delay->running);
  delay->Start();
  delay->Update(0.1f);
  // After a fresh Start the looping grid keeps running past an update, so the earlier skip did not
  // carry over.
  EXPECT_FALSE(delay->finished);
  EXPECT_TRUE(delay->running);
}

// The video's timeline spans frames 0 to 9 and does not loop. An unforced skip is refused until
// the last frame has been reached.
TEST_F(EndDelayTest, VideoSkipsOnlyOnceItsLastFrameIsReached) {
  std::filesystem::create_directories(dir_.File("cutscenes"));
  dir_.Write("cutscenes/win.lua", R"(
VideoSettings = { Looping = 0, NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "sprite", Name = "a", ID = 0, Pos = { 0.5, 0.5 }, Size = { 0.2, 0.1 }, Vis = "none",
    Timeline = { { Frame = 0 }, { Frame = 9 } } },
}
)");
  Minigames(
      "{ Name = 'win', Type = 'fake', EndDelayFX = 'video[win]' },"
      "{ Name = 'gone', Type = 'fake', EndDelayFX = 'video[missing]' },"
      "{ Name = 'bare', Type = 'fake', EndDelayFX = 'video' }");
  {
    FakeMinigame game(parent_);
    auto delay = Make(game, "win");
    delay->Start();
    ASSERT_TRUE(delay->running);
    delay->Update(0.1f);
    EXPECT_FALSE(delay->Skip(false));
    EXPECT_FALSE(delay->finished);
    const float took = RunToEnd(*delay, 5.0f);
    EXPECT_GT(took, 0.1f);
    // Once the video has run to its end, an unforced skip is accepted.
    EXPECT_TRUE(delay->Skip(false));
    // A restart rewinds the video.
    delay->Reset();
    delay->Start();
    EXPECT_FALSE(delay->Skip(false));
  }
  // A missing video file and a bare "video" both finish inside Start without running; only the
  // bare case is checked for the log message.
  for (const char* record : {"gone", "bare"}) {
    FakeMinigame game(parent_);
    auto delay = Make(game, record);
    delay->Start();
    EXPECT_TRUE(delay->finished) << record;
    EXPECT_FALSE(delay->running) << record;
  }
  EXPECT_TRUE(Logged("No video file specified for minigame bare !!!"));
}

// The image is registered with the fake graphics so that the sprite's texture is named "win.png"
// in its recorded draws.
TEST_F(EndDelayTest, VideoDrawsOnTopAndLeavesTheAlphaOfAnOverlayPictureAlone) {
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("win.png", 64, 64);
  std::filesystem::create_directories(dir_.File("cutscenes"));
  dir_.Write("cutscenes/shown.lua", R"(
VideoSettings = { Looping = 1, NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "sprite", ID = 0, Vis = "sprite", VisImage = "win.png",
    Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "win.png" }, { Frame = 9 } } },
}
)");
  Minigames("{ Name = 'shown', Type = 'fake', EndDelayFX = 'video[shown]' }");
  FakeMinigame game(parent_);
  auto delay = Make(game, "shown");
  // Counts every recorded draw of win.png since the graphics were made; draws are never cleared,
  // so the count grows from 1 to 2.
  auto drawn = [&graphics] {
    int n = 0;
    for (const auto& d : graphics.draws) n += d.texture && d.texture->name == "win.png";
    return n;
  };
  delay->DrawTop(Vec2(0.0f, 0.0f), 1.0f);  // not started: nothing
  EXPECT_EQ(drawn(), 0);
  delay->Start();
  ASSERT_TRUE(delay->running);
  delay->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(drawn(), 1);
  // Prefix of the recorded render-state call that sets the colour-write mask; rfind at position 0
  // tests whether a call starts with it.
  const std::string colourWrite = "SetRenderState(" + std::to_string(GRS_COLORWRITE) + ", ";
  auto colourWrites = [&graphics, &colourWrite] {
    std::vector<std::string> out;
    for (const std::string& call : graphics.calls) {
      if (call.rfind(colourWrite, 0) == 0) out.push_back(call);
    }
    // Clearing the recorded calls makes each check see only the calls since the previous one.
    graphics.calls.clear();
    return out;
  };
  // A normal top draw leaves the colour-write mask untouched.
  EXPECT_TRUE(colourWrites().empty());

  // Drawn into the overlay's picture: colour only, then all channels again.
  game.drawingIntoImage = true;
  delay->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(drawn(), 2);
  const std::string rgb = colourWrite + std::to_string(GCW_RED | GCW_GREEN | GCW_BLUE) + ")";
  const std::string all = colourWrite + std::to_string(GCW_ALL) + ")";
  // When drawing into the overlay's image, the mask is limited to red, green and blue for the draw
  // and set back to all channels afterwards, so the image's alpha is not written.
  EXPECT_EQ(colourWrites(), (std::vector<std::string>{rgb, all}));
}

}  // namespace
