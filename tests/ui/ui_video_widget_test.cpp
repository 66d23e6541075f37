/*
 * Tests UIVideoWidget against a fake clip and cache, which are registered for each test. The
 * widget asks the cache for clips by path, ticks and draws them, and gives them back when
 * replaced. With a set of names and a delay, it waits, plays one pick from a seeded random source
 * without looping, and waits again once that ends. A named video loops instead. Restore, saving,
 * cloning and playing an unknown name are also checked.
 */
#include "ui/ui_video_widget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/random_gen.h"
#include "panel_table_fixture.h"

namespace {

using ui::UIVideoWidget;

// A video of a number of frames at 30 a second.
class VideoFakeClip : public ui::UIVideoClip {
 public:
  VideoFakeClip(std::string path, int32_t frames) : file(std::move(path)), frameCount(frames) {}
  void Tick(float dt) override {
    time += dt;
    // The clip ends at frameCount/30 seconds, which is one second for the cache's 30 frames.
    // Looping wraps the overflow back to the start; otherwise it stops exactly at the end.
    const float end = static_cast<float>(frameCount) / 30.0f;
    if (time >= end) time = looping ? time - end : end;
    ++ticks;
  }
  void Render(const Vec2& offset, float alpha) override {
    renders.push_back(offset);
    lastAlpha = alpha;
  }
  // This truncates to a frame index, so at time 1.0 a 30-frame clip counts as finished.
  bool IsFinished() const override { return static_cast<int32_t>(time * 30.0f) >= frameCount; }
  bool GetLooping() const override { return looping; }
  void SetLooping(bool flag) override { looping = flag; }

  std::string file;
  int32_t frameCount;
  float time = 0.0f;
  bool looping = true;
  int ticks = 0;
  std::vector<Vec2> renders;
  float lastAlpha = 0.0f;
};

// Videos of the files it knows, each 30 frames (one second); released ones are rewound and
// reused, as the real cache does.
class VideoFakeCache : public ui::UIVideoCache {
 public:
  ui::UIVideoClip* Acquire(const std::string& path) override {
    acquired.push_back(path);
    // Unknown paths are still recorded but yield no clip.
    if (!known.count(path)) return nullptr;
    auto& slot = clips[path];
    // One clip is made per path and kept, so the same pointer returns each time and tests can
    // compare it.
    if (!slot) slot = std::make_unique<VideoFakeClip>(path, 30);
    // Each acquire turns looping back on, so a clip seen not looping was switched off by the
    // caller.
    slot->looping = true;
    return slot.get();
  }
  void Release(ui::UIVideoClip* video) override {
    if (!video) return;
    auto* clip = static_cast<VideoFakeClip*>(video);
    // Rewinding here lets a reused clip start unfinished.
    clip->time = 0.0f;
    released.push_back(clip->file);
  }
  VideoFakeClip* Clip(const std::string& name) { return clips["cutscenes/" + name + ".lua"].get(); }

  std::map<std::string, bool> known;
  std::map<std::string, std::unique_ptr<VideoFakeClip>> clips;
  std::vector<std::string> acquired;
  std::vector<std::string> released;
};

class VideoWidgetTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    for (const char* n : {"intro", "a", "b", "c"}) {
      // Only these four paths resolve; any other name gets nothing.
      cache_.known[std::string("cutscenes/") + n + ".lua"] = true;
    }
    // The previous cache is kept so TearDown can put it back, keeping this fake out of other
    // tests.
    previous_ = ui::UIVideoCache::Register(&cache_);
    // A fixed seed makes the random picks repeat between runs.
    random_.Seed(7);
  }
  void TearDown() override {
    ui::UIVideoCache::Register(previous_);
    PanelTableTest::TearDown();
  }
  std::unique_ptr<UIVideoWidget> Make(const std::string& keys) {
    // Every widget sits at Pos 0.2, 0.1 with Size 0.3, 0.3, and the caller's keys are spliced into
    // the table.
    auto w = Build<UIVideoWidget>(
        "{ Type = 'video', Name = 'V', Pos = {0.2, 0.1}, "
        "Size = {0.3, 0.3}, " +
        keys + " }");
    if (w) w->random = &random_;
    return w;
  }
  VideoFakeCache cache_;
  ui::UIVideoCache* previous_ = nullptr;
  RandomGen random_;
};

TEST_F(VideoWidgetTest, ASetWaitsItsDelayThenPlaysRandomVideosWithoutLooping) {
  auto w = Make("AnimSet = {'a', 'b', 3, 'c'}, SetDelay = 2");
  ASSERT_NE(nullptr, w);
  // The number 3 in the set is dropped, leaving only the strings.
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), w->AnimSet);
  EXPECT_EQ(nullptr, w->GetVideo());
  for (int i = 0; i < 19; ++i) w->Tick(0.1f);
  EXPECT_EQ(nullptr, w->GetVideo());  // 1.9 s: still waiting
  // The extra 0.15 s brings the wait to 2.05 s, past the 2 s delay.
  w->Tick(0.15f);
  ASSERT_NE(nullptr, w->GetVideo());
  const std::string first = w->GetVideoName();
  EXPECT_FALSE(w->GetVideo()->GetLooping());

  // The one-second video plays out, then the delay runs again before the next pick.
  for (int i = 0; i < 10; ++i) w->Tick(0.1f);
  // Ten ticks take the one-second clip to its end, where it stops rather than wraps.
  EXPECT_TRUE(w->GetVideo()->IsFinished());
  EXPECT_EQ(first, w->GetVideoName());
  // The delay has run since the tick in which the video ended.
  for (int i = 0; i < 18; ++i) w->Tick(0.1f);
  // The ending tick's 0.1 s plus these 1.8 s make 1.9 s, still under 2, so nothing new is picked.
  EXPECT_EQ(first, w->GetVideoName());
  EXPECT_EQ(1u, cache_.acquired.size());
  w->Tick(0.15f);
  // The last 0.15 s passes the delay, and a second clip is acquired, starting unfinished.
  EXPECT_EQ(2u, cache_.acquired.size());
  EXPECT_FALSE(w->GetVideo()->IsFinished());
}

TEST_F(VideoWidgetTest, ALoopingVideoNeverPicksFromItsSetAndAHiddenOneStandsStill) {
  auto w = Make("Video = 'intro', AnimSet = {'a'}, SetDelay = 0.5");
  ASSERT_NE(nullptr, w);
  VideoFakeClip* intro = cache_.Clip("intro");
  // The named video is acquired at build time and loops, so it never finishes and five seconds
  // bring no second acquire.
  ASSERT_EQ(intro, w->GetVideo());
  EXPECT_TRUE(intro->looping);
  for (int i = 0; i < 50; ++i) w->Tick(0.1f);
  EXPECT_EQ("intro", w->GetVideoName());
  EXPECT_EQ(1u, cache_.acquired.size());

  auto parent = std::make_unique<ui::UIWidget>(nullptr, "P");
  // The widget leaves its unique_ptr for the parent, and its parent link is set by hand.
  auto* child = Make("AnimSet = {'a'}, SetDelay = 0.5").release();
  parent->AddChild(child);
  child->parent = parent.get();
  parent->Visible = false;
  const int before = intro->ticks;
  for (int i = 0; i < 20; ++i) child->Tick(0.1f);
  EXPECT_EQ(nullptr, child->GetVideo());
  // Under a hidden parent the delay does not count down.
  EXPECT_FLOAT_EQ(0.5f, child->delay.remaining);
  // Ticking the child leaves the first widget's clip untouched.
  EXPECT_EQ(before, intro->ticks);
}

TEST_F(VideoWidgetTest, RestoreRestartsDrawingFollowsRenderAtPosAndSavingKeepsTheSet) {
  auto w = Make("Video = 'intro', RenderAtPos = true, AnimSet = {'a', 'b', 'c'}, SetDelay = 1.5");
  ASSERT_NE(nullptr, w);
  VideoFakeClip* intro = cache_.Clip("intro");
  w->Tick(0.5f);
  EXPECT_GT(intro->time, 0.0f);
  // Restore keeps the same clip and name but rewinds it to zero.
  w->OnRestore();
  EXPECT_EQ(intro, w->GetVideo());
  EXPECT_EQ("intro", w->GetVideoName());
  EXPECT_FLOAT_EQ(0.0f, intro->time);

  EXPECT_TRUE(w->Render(false));
  ASSERT_EQ(1u, intro->renders.size());
  // With RenderAtPos the clip gets offset x -0.2, the negated Pos x, and full alpha.
  EXPECT_FLOAT_EQ(-0.2f, intro->renders[0].x);
  EXPECT_FLOAT_EQ(1.0f, intro->lastAlpha);

  const std::string saved = Saved(*w);
  // The saved text is cut at its first brace so only the table is rebuilt.
  auto again = Build<UIVideoWidget>(saved.substr(saved.find('{')));
  ASSERT_NE(nullptr, again);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), again->AnimSet);
  EXPECT_TRUE(again->RenderAtPos);
  EXPECT_FLOAT_EQ(1.5f, again->delay.duration);

  std::unique_ptr<ui::UIWidget> copy(w->Clone());
  auto* clone = dynamic_cast<UIVideoWidget*>(copy.get());
  ASSERT_NE(nullptr, clone);
  // A clone holds no clip and starts its delay from the full 1.5 s.
  EXPECT_EQ(nullptr, clone->GetVideo());
  EXPECT_EQ(w->AnimSet, clone->AnimSet);
  EXPECT_FLOAT_EQ(1.5f, clone->delay.remaining);

  // An unknown name leaves no video and no name; the held one goes back to the cache.
  w->Play("nothing");
  EXPECT_EQ(nullptr, w->GetVideo());
  EXPECT_EQ("", w->GetVideoName());
  EXPECT_FALSE(cache_.released.empty());
}

}  // namespace
