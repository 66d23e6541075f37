// Room transitions and overlay animations on a real device (Xvfb with Mesa in CI): a sweep at
// half time and a zoom-and-fade at its midpoint, checked by their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "hom/core/hom_overlay.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_room.h"
#include "bare_state.h"
#include "hom/state/hom_room_transition.h"
#include "vfx/vfx_gl_fixture.h"

namespace scene_fx_gl_test {

// Covers the screen with opaque green.
class GreenOverlay : public hom::HOMOverlay {
 public:
  GreenOverlay() : HOMOverlay("green", nullptr) {}
  void Render(const Vec2&, float) override {
    Graphics* g = Graphics::Instance();
    ScreenVertex v[6];
    BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0xFF00FF00,
              v);
    g->SetTexture(0, nullptr);
    g->DrawArray(v, 6, GPT_TRIANGLELIST);
  }
};

class SceneFxGLTest : public vfx_test::VfxGLTest {};

TEST_F(SceneFxGLTest, SweepRightAtHalfTimeFadesTheOldRoomTowardsTheLeft) {
  if (!Open("sweep test")) GTEST_SKIP() << "no display";
  WriteSolidPng("img/back.png", 64, 64, 0xFFFF0000);
  std::filesystem::create_directories(dir_->File("infos"));
  dir_->Write("infos/room.lua", "Room = {{Name = 'old', File = 'img/old.lua'}}");
  dir_->Write("img/old.lua", R"(Layers = {
    {Name = 'back', Image = 'back.png', X = 0, Y = 0, Width = 1024, Height = 768, LayerID = 10},
  })");
  hom::HOMRoom room;
  ASSERT_TRUE(room.Load("old"));
  state_test::BareState state;
  state.SetRoom(&room);

  hom::TransitionInfo record;
  record.CustomTransitionName = "sweep_right";
  record.Duration = 1.0f;
  gameflow::GameTransition* out = nullptr;
  gameflow::GameTransition* in = nullptr;
  ASSERT_TRUE(hom::HOMRoomTransitionFactory::Instance().Create(
      &record, "old", "new", &state, &out, &in));
  std::unique_ptr<gameflow::GameTransition> incoming(in);
  out->Tick(0.01f);
  delete out;  // the old room's picture is taken now
  ASSERT_NE(static_cast<hom::GameTransitionSweep*>(in)->GetPicture(), nullptr);
  in->Tick(0.5f);

  // The new room stands for a blue screen.
  BeginFrame(0xFF0000FF);
  in->RenderExtra();
  ASSERT_TRUE(EndFrame());
  struct Probe {
    float x;
    int red;
  };
  // Alpha 0 at the left edge, 0.5 at the middle, 1 at the right edge: linear across halves.
  for (const Probe p : {Probe{0.02f, 3}, Probe{0.25f, 64}, Probe{0.5f, 128}, Probe{0.75f, 191},
                        Probe{0.98f, 255}}) {
    SCOPED_TRACE(p.x);
    const uint32_t rgb = At(p.x, 0.5f);
    EXPECT_NEAR(vfx_test::ChannelOf(rgb, 16), p.red, 12);
    EXPECT_NEAR(vfx_test::ChannelOf(rgb, 0), 255 - p.red, 12);
  }
}

TEST_F(SceneFxGLTest, ZoomFadeInAtItsMidpointIsHalfSizeCentredAndHalfTransparent) {
  if (!Open("zoom fade test")) GTEST_SKIP() << "no display";
  GreenOverlay overlay;
  hom::HOMOverlayAnimKinds& kinds = hom::HOMOverlayAnimKinds::Instance();
  overlay.transitionAnim = kinds.Create("zoomfadein[2]", &overlay);
  ASSERT_NE(overlay.transitionAnim, nullptr);
  overlay.transitionAnim->Start();
  overlay.transitionAnim->Update(1.0f);

  BeginFrame(0xFF0000FF);
  hom::DrawOverlayWithAnim(&overlay, Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_TRUE(EndFrame());
  // Inside 0.25..0.75: half green over blue; outside: blue.
  for (const Vec2 p : {Vec2(0.5f, 0.5f), Vec2(0.3f, 0.3f), Vec2(0.7f, 0.7f)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    const uint32_t rgb = At(p.x, p.y);
    EXPECT_NEAR(vfx_test::ChannelOf(rgb, 8), 128, 12);
    EXPECT_NEAR(vfx_test::ChannelOf(rgb, 0), 128, 12);
  }
  for (const Vec2 p : {Vec2(0.2f, 0.5f), Vec2(0.5f, 0.8f), Vec2(0.05f, 0.05f)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    const uint32_t rgb = At(p.x, p.y);
    EXPECT_LT(vfx_test::ChannelOf(rgb, 8), 12);
    EXPECT_GT(vfx_test::ChannelOf(rgb, 0), 240);
  }
}

}  // namespace scene_fx_gl_test
