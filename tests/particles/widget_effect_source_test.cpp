// Particle widgets get their systems from the particle layer through the installed source.
#include "particles/widget_effect_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "particles/emitter_fixture.h"
#include "ui/ui_particle_widget.h"

namespace {

using WidgetSourceTest = part2d_test::Part2DFixture;

TEST_F(WidgetSourceTest, LoadsTheWidgetsFileAndRefusesAMissingOne) {
  Write("infos/spark.p2d", "Part2D = { { Image = \"p.png\", MaxC = 8, GenRate = 0.01 } }");
  const ui::WidgetParticleSource saved = ui::GetWidgetParticleSource();
  part2d::InstallWidgetParticleSource();
  ui::WidgetParticleSource source = ui::GetWidgetParticleSource();
  ASSERT_NE(source, nullptr);
  std::unique_ptr<ui::UIWidgetParticles> system(source("infos/spark.p2d"));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetFileName(), "infos/spark.p2d");
  system->EmitAlong(0.1f, Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  system->Tick(0.01f);
  gfx_.draws.clear();
  system->Render();
  EXPECT_FALSE(gfx_.draws.empty());
  EXPECT_EQ(source("infos/none.p2d"), nullptr);
  ui::SetWidgetParticleSource(saved);
}

}  // namespace
