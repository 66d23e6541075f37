// The cinema bars of non-interactive scenes and the list of those scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "hom/core/hom_cursor_manager.h"
#include "hom/room/hom_blocking_effects.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMBlockingEffects;

int BarsBusy() {
  hom::HOMCursorManager& cursors = hom::HOMCursorManager::Instance();
  return cursors.GetBusy(1) + cursors.GetBusy(2) + cursors.GetBusy(3);
}

// Frames of dt until the predicate holds.
template <typename Pred>
int BarFrames(HOMBlockingEffects& bars, float dt, Pred pred) {
  int n = 0;
  while (!pred() && n < 100) {
    bars.Update(dt);
    ++n;
  }
  return n;
}

TEST(BlockingEffectsTest, TwoBlockersRaiseBusyOnceAndTheBarsWaitForBoth) {
  HOMBlockingEffects& bars = HOMBlockingEffects::Instance();
  ui::UIManager& ui = ui::UIManager::Instance();
  int a = 0;
  int b = 0;
  bars.Add(&a);
  bars.Add(&b);
  bars.Add(&a);  // already there
  EXPECT_EQ(bars.Blockers.size(), 2u);
  EXPECT_EQ(BarsBusy(), 3);
  // One second in at a constant frame time; the interface goes once they are fully in.
  const int in = BarFrames(bars, 0.1f, [&] { return bars.Fade >= 1.0f; });
  EXPECT_GE(in, 10);
  EXPECT_LE(in, 11);
  bars.Update(0.1f);
  EXPECT_FALSE(ui.visible);
  EXPECT_TRUE(bars.UIHiddenByUs);
  bars.Remove(&a);
  bars.Update(0.1f);
  EXPECT_EQ(bars.Fade, 1.0f);
  // The last one leaves: half a second out, the interface back below 0.9, busy released at 0.
  bars.Remove(&b);
  bars.Update(0.1f);
  EXPECT_TRUE(ui.visible);
  EXPECT_EQ(BarsBusy(), 3);
  // Four more frames, give or take the rounding of the last step.
  const int out = BarFrames(bars, 0.1f, [&] { return bars.Fade <= 0.0f; });
  EXPECT_GE(out, 4);
  EXPECT_LE(out, 5);
  EXPECT_EQ(BarsBusy(), 0);
  EXPECT_FALSE(bars.Busy);
}

TEST(BlockingEffectsTest, BlockerGoneBeforeTheUpdateReleasesBusyThere) {
  HOMBlockingEffects& bars = HOMBlockingEffects::Instance();
  int a = 0;
  bars.Add(&a);
  bars.Remove(&a);
  EXPECT_EQ(BarsBusy(), 3);
  bars.Update(0.1f);
  EXPECT_EQ(bars.Fade, 0.0f);
  EXPECT_EQ(BarsBusy(), 0);
}

TEST(BlockingEffectsTest, ClearWithRestoreGivesEverythingBack) {
  HOMBlockingEffects& bars = HOMBlockingEffects::Instance();
  int a = 0;
  bars.Add(&a);
  BarFrames(bars, 0.25f, [&] { return !ui::UIManager::Instance().visible; });
  ASSERT_TRUE(bars.UIHiddenByUs);
  bars.Clear(true);
  EXPECT_TRUE(bars.Blockers.empty());
  EXPECT_TRUE(ui::UIManager::Instance().visible);
  EXPECT_EQ(BarsBusy(), 0);
  EXPECT_EQ(bars.Fade, 0.0f);
}

TEST(NonInteractiveScenesTest, ReadsNamesOnceSkippingEmptyAndRepeated) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("infos"));
  testing_support::ScopedWorkingFolder folder(dir.path());
  dir.Write("infos/noninteractive_scenes.lua",
            "Cutscenes = { 'intro', '', 'Walk', 'INTRO', 42, 'outro' }");
  hom::HOMNonInteractiveScenes& scenes = hom::HOMNonInteractiveScenes::Instance();
  EXPECT_EQ(scenes.Size(), 3u);
  ASSERT_TRUE(scenes.Contains("Intro"));
  EXPECT_EQ(*scenes.Find("intro"), 0);
  EXPECT_EQ(*scenes.Find("walk"), 2);
  EXPECT_EQ(*scenes.Find("outro"), 5);
  // A missing file leaves the set empty.
  std::filesystem::remove(dir.File("infos/noninteractive_scenes.lua"));
  scenes.Load();
  EXPECT_EQ(scenes.Size(), 0u);
}

}  // namespace
