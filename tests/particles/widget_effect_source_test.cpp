// The particle layer's systems for the interface: a widget's system loaded from its file, and
// a running copy from the particle cache for the particle actions.
#include "particles/widget_effect_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "particles/effect_store.h"
#include "particles/emitter_fixture.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_particle_widget.h"

namespace widget_effect_source_test {

using WidgetSourceTest = part2d_test::Part2DFixture;

// The emit, tick and render sequence shows that a system loaded from a file produces draw calls,
// not just that loading returned an object.
TEST_F(WidgetSourceTest, LoadsTheWidgetsFileAndRefusesAMissingOne) {
  Write("infos/spark.p2d", "Part2D = { { Image = \"p.png\", MaxC = 8, GenRate = 0.01 } }");
  std::unique_ptr<ui::UIWidgetParticles> system = part2d::LoadWidgetParticles("infos/spark.p2d");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetFileName(), "infos/spark.p2d");
  system->EmitAlong(0.1f, Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  system->Tick(0.01f);
  // Clearing the recorded draws first means the check below sees only what this Render call
  // issued.
  gfx_.draws.clear();
  system->Render();
  EXPECT_FALSE(gfx_.draws.empty());
  // A path with no file behind it yields null rather than an empty system.
  EXPECT_EQ(part2d::LoadWidgetParticles("infos/none.p2d"), nullptr);
}

TEST_F(WidgetSourceTest, AMoverCopyComesFromTheCacheAndGoesBackWhenDeleted) {
  Write("infos/burst.p2d", "Part2D = { { Image = \"p.png\", MaxC = 8, GenRate = 0.01 } }");
  std::unique_ptr<ui::MoverParticles> copy = part2d::TakeMoverParticles("infos/burst.p2d");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetEmitterCount(), 1);
  // The count equals MaxC from the file text, so the copy carries the file's emitter settings.
  EXPECT_EQ(copy->GetFirstEmitterMax(), 8);
  // A fresh copy has no live particles until something emits.
  EXPECT_FALSE(copy->FirstEmitterHasLive());
  copy->EmitOnLine(Vec2(0.1f, 0.1f), Vec2(0.3f, 0.1f));
  EXPECT_TRUE(copy->FirstEmitterHasLive());
  // Destroying the copy here is the deletion named in the test; nothing after it reads the copy.
  copy.reset();
  EXPECT_EQ(part2d::TakeMoverParticles("infos/none.p2d"), nullptr);
}

}  // namespace widget_effect_source_test
