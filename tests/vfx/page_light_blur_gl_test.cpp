// The page-flip book, the light map, the blur and the swirl grid on a real device (Xvfb with
// Mesa in CI), read back through screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "vfx_gl_fixture.h"
#include "vfx/blur_capture.h"
#include "vfx/lighting_scene.h"
#include "vfx/page_flip_book.h"
#include "vfx/vert_grid.h"

namespace {

// Fills the book rectangle (shifted by the offset) with one colour per half.
class TwoColourPage : public vfx::VFXBookObj {
 public:
  TwoColourPage(uint32_t left, uint32_t right) : left_(left), right_(right) {}
  void Render(const Vec2& offset) override {
    Graphics* g = Graphics::Instance();
    g->SetTexture(0, nullptr);
    ScreenVertex quad[12];
    BuildQuad(at - offset, Vec2(size.x * 0.5f, size.y), Vec2(0, 0), Vec2(1, 1), left_, quad);
    BuildQuad(at - offset + Vec2(size.x * 0.5f, 0.0f), Vec2(size.x * 0.5f, size.y), Vec2(0, 0),
              Vec2(1, 1), right_, quad + 6);
    g->DrawArray(quad, 12, GPT_TRIANGLELIST);
  }
  Vec2 GetPosition() const override { return at; }
  Vec2 GetSize() const override { return size; }
  Vec2 at{0.1f, 0.1f};
  Vec2 size{0.5f, 0.5f};

 private:
  uint32_t left_;
  uint32_t right_;
};

class FoldLightGLTest : public vfx_test::VfxGLTest {
 protected:
  bool Open() { return VfxGLTest::Open("fold light test"); }
};

// Half-way through a forward turn: the turned corner shows the back's left page, the flat
// part between spine and fold the front's right page, and the corner beyond the fold the
// back's right page under it.
TEST_F(FoldLightGLTest, BookTurnShowsBothPagesAroundTheFold) {
  if (!Open()) GTEST_SKIP() << "no display";
  {
    vfx::VFXBook book;
    TwoColourPage front(0xFFFF0000, 0xFF00FF00);  // red | green
    TwoColourPage back(0xFF0000FF, 0xFFFFFF00);   // blue | yellow
    book.SetupFromObject(front);
    ASSERT_NE(book.GetFront(), nullptr);
    BeginFrame(0xFF000000);
    book.CaptureFront(front);
    book.CaptureBack(back);
    g_->SetDefaultRenderStates();
    book.StartTurn(1.0f, false);
    book.Tick(0.5f);
    book.Render(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
  EXPECT_EQ(At(0.5f, 0.45f), 0x00FF00u);   // flat: the front's right page
  EXPECT_EQ(At(0.45f, 0.22f), 0x0000FFu);  // turned: the back's left page
  EXPECT_EQ(At(0.58f, 0.13f), 0xFFFF00u);  // beyond the fold: the back's right page
  EXPECT_EQ(At(0.2f, 0.4f), 0x000000u);    // the left half is the caller's
  EXPECT_EQ(At(0.05f, 0.4f), 0x000000u);
}

// The light map multiplies the screen: full brightness where the light shines, the ambient
// colour elsewhere.
TEST_F(FoldLightGLTest, LightMapMultipliesTheScreen) {
  if (!Open()) GTEST_SKIP() << "no display";
  std::vector<uint32_t> white(64 * 64, 0xFFFFFFFF);
  ASSERT_TRUE(testing_support::WritePng(dir_->File("img/glow.png"), 64, 64, white.data()));
  {
    vfx::LightingScene scene;
    scene.Init(1024, 1024, 32);
    ASSERT_NE(scene.GetLightMap(), nullptr);
    vfx::SceneLight* light = scene.AddLight("img/glow.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF, true);
    ASSERT_GT(light->naturalSize.x, 0.0f);
    light->lightScale = 4.0f;  // 256 x 256 pixels
    scene.ambientColor = 0xFF404040;
    BeginFrame(0xFFC08040);
    scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);
    g_->SetDefaultRenderStates();
    scene.Apply();
    ASSERT_TRUE(EndFrame());
  }
  const uint32_t lit = At(0.5f, 0.5f);
  EXPECT_NEAR(vfx_test::ChannelOf(lit, 16), 0xC0, 4);
  EXPECT_NEAR(vfx_test::ChannelOf(lit, 8), 0x80, 4);
  EXPECT_NEAR(vfx_test::ChannelOf(lit, 0), 0x40, 4);
  const uint32_t dark = At(0.1f, 0.1f);  // times 0x40 / 0xFF
  EXPECT_NEAR(vfx_test::ChannelOf(dark, 16), 0x30, 4);
  EXPECT_NEAR(vfx_test::ChannelOf(dark, 8), 0x20, 4);
  EXPECT_NEAR(vfx_test::ChannelOf(dark, 0), 0x10, 4);
}

// A hard white-black edge comes back softened; far from the edge the colours stay.
TEST_F(FoldLightGLTest, BlurSoftensACapturedEdge) {
  if (!Open()) GTEST_SKIP() << "no display";
  {
    vfx::VFXBlur blur;
    blur.Init(1024, 768, 32, 0.5f, 5);
    ASSERT_NE(blur.GetTarget(), nullptr);
    BeginFrame(0xFF000000);
    ASSERT_TRUE(blur.BeginCapture(0xFF000000));
    g_->SetTexture(0, nullptr);
    ScreenVertex quad[6];
    // The owner draws at the blur's scale: the left half of the screen, halved.
    BuildQuad(Vec2(0, 0), Vec2(0.25f, 0.5f), Vec2(0, 0), Vec2(1, 1), 0xFFFFFFFF, quad);
    g_->DrawArray(quad, 6, GPT_TRIANGLELIST);
    blur.EndCapture();
    EXPECT_FALSE(blur.NeedsRefresh());
    g_->SetDefaultRenderStates();
    blur.Render(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
  EXPECT_GT(vfx_test::ChannelOf(At(0.2f, 0.5f), 8), 0xF0);
  EXPECT_LT(vfx_test::ChannelOf(At(0.8f, 0.5f), 8), 0x10);
  int softened = 0;
  for (int x = 500; x < 524; ++x) {
    const int g = vfx_test::ChannelOf(shot_.At(x, 384), 8);
    softened += g > 0x20 && g < 0xE0;
  }
  EXPECT_GE(softened, 4);
}

// Turned far enough, the middle of a picture shows what lay on the other side of the centre.
TEST_F(FoldLightGLTest, SwirlTwistsTheCentreOfThePicture) {
  if (!Open()) GTEST_SKIP() << "no display";
  std::vector<uint32_t> halves(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) halves[i] = (i % 64) < 32 ? 0xFFFF0000 : 0xFF00FF00;
  ASSERT_TRUE(testing_support::WritePng(dir_->File("img/halves.png"), 64, 64, halves.data()));
  {
    ui::UISprite picture;
    ASSERT_TRUE(picture.SetImage("img/halves.png", Vec2(0, 0), Vec2(1, 1), false));
    vfx::VFXSwirlGrid grid(nullptr);
    grid.Resize(30, 30);
    grid.countdown = math::Counter(1.0f, 1.0f);
    BeginFrame(0xFF000000);
    grid.SetFromSprite(&picture, Vec2(0, 0), Vec2(1, 1));
    grid.Render(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
    EXPECT_EQ(At(0.56f, 0.5f), 0x00FF00u);  // at rest

    grid.Update(1.0f);  // the centre turns by almost 180 degrees
    BeginFrame(0xFF000000);
    grid.SetFromSprite(&picture, Vec2(0, 0), Vec2(1, 1));
    grid.Render(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
  EXPECT_EQ(At(0.56f, 0.5f), 0xFF0000u);
  EXPECT_EQ(At(0.44f, 0.5f), 0x00FF00u);
  EXPECT_EQ(At(0.02f, 0.5f), 0xFF0000u);  // the border stays
}

}  // namespace
