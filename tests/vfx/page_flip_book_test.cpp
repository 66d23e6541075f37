#include "vfx/page_flip_book.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/font.h"
#include "graphics/graphics_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "vfx/recording_targets.h"

namespace {

using vfx::VFXBook;
using vfx::VFXBookObj;
using vfx::VFXBookUIObj;
using vfx_test::RecordingTarget;
using vfx_test::RecordingTargets;

// Page content that notes the offsets it is drawn with and the target drawn into.
class NotedPage : public VFXBookObj {
 public:
  explicit NotedPage(RecordingTargets* gfx) : gfx_(gfx) {}
  void Render(const Vec2& offset) override {
    offsets.push_back(offset);
    into.push_back(gfx_->renderingInto);
  }
  Vec2 GetPosition() const override { return Vec2(0.25f, 0.125f); }
  Vec2 GetSize() const override { return Vec2(0.5f, 0.5f); }
  std::vector<Vec2> offsets;
  std::vector<ImageCache*> into;

 private:
  RecordingTargets* gfx_;
};

// A panel widget that notes how it was drawn.
class NotedWidget : public ui::UIWidget {
 public:
  using UIWidget::UIWidget;
  bool Render(bool force) override {
    if (!force && !Visible) return false;
    drawnAt.push_back(position);
    toTexture.push_back(g_RenderToTexture);
    return true;
  }
  std::vector<Vec2> drawnAt;
  std::vector<bool> toTexture;
};

class PageFlipBookTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    gfx_.GivePool();
  }
  RecordingTargets gfx_;
};

TEST_F(PageFlipBookTest, SetupSizesTheTargetsToTheBook) {
  VFXBook book;
  NotedPage page(&gfx_);
  book.SetupFromObject(page);
  auto* front = static_cast<RecordingTarget*>(book.GetFront());
  auto* back = static_cast<RecordingTarget*>(book.GetBack());
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(front, back);
  EXPECT_EQ(front->width, 512);
  EXPECT_EQ(front->height, 512);
  EXPECT_EQ(front->bits, 32);
  EXPECT_FLOAT_EQ(book.GetUsedFraction().x, 1.0f);
  EXPECT_FLOAT_EQ(book.GetUsedFraction().y, 0.75f);
  EXPECT_EQ(front->clears.back(), 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(book.position.x, 0.25f);

  book.Setup(Vec2(0.0f, 0.0f), Vec2(0.001f, 0.6f));  // 1 pixel wide: the smallest side is 2
  EXPECT_EQ(book.GetFront()->width, 2);
  EXPECT_EQ(book.GetFront()->height, 512);
  EXPECT_FLOAT_EQ(book.GetUsedFraction().x, 1.024f / 2.0f);
  EXPECT_EQ(gfx_.GetPool()->GetUsed().size(), 2u);  // the first pair went back
}

TEST_F(PageFlipBookTest, CaptureDrawsThePageWithTheBookCornerAtTheTargetOrigin) {
  VFXBook book;
  NotedPage page(&gfx_);
  book.CaptureFront(page);  // before set-up: nothing
  EXPECT_TRUE(page.offsets.empty());

  book.Setup(Vec2(0.2f, 0.1f), Vec2(0.5f, 0.5f));
  book.CaptureFront(page);
  book.CaptureBack(page);
  ASSERT_EQ(page.offsets.size(), 2u);
  EXPECT_FLOAT_EQ(page.offsets[0].x, 0.2f);
  EXPECT_FLOAT_EQ(page.offsets[0].y, 0.1f);
  EXPECT_EQ(page.into[0], book.GetFront());
  EXPECT_EQ(page.into[1], book.GetBack());
  EXPECT_EQ(static_cast<RecordingTarget*>(book.GetBack())->endCount, 1);

  static_cast<RecordingTarget*>(book.GetFront())->beginResult = false;
  book.CaptureFront(page);  // the target refuses: left as it was
  EXPECT_EQ(page.offsets.size(), 2u);
}

TEST_F(PageFlipBookTest, WithoutAPoolTheBookDrawsNothing) {
  RecordingTargets plain;  // the newest device is the current one; it has no pool
  VFXBook book;
  NotedPage page(&plain);
  book.Setup(Vec2(0.1f, 0.1f), Vec2(0.5f, 0.5f));
  EXPECT_EQ(book.GetFront(), nullptr);
  book.CaptureBack(page);
  book.StartTurn(1.0f, false);
  book.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(page.offsets.empty());
  EXPECT_TRUE(plain.draws.empty());
}

TEST_F(PageFlipBookTest, TurnTimingHurryAndStop) {
  VFXBook book;
  book.Tick(5.0f);  // idle: nothing
  EXPECT_FALSE(book.IsTurning());
  book.StartTurn(2.0f, true);
  EXPECT_TRUE(book.IsTurning());
  EXPECT_TRUE(book.IsReversed());
  book.Tick(0.8f);  // progress 0.4
  book.Hurry();
  EXPECT_NEAR(book.GetCountdown().duration, 0.4f, 1e-6f);
  EXPECT_NEAR(book.GetCountdown().remaining, 0.24f, 1e-6f);
  book.Hurry();
  EXPECT_NEAR(book.GetCountdown().remaining, 0.24f, 1e-6f);
  book.Tick(0.2f);
  EXPECT_TRUE(book.IsTurning());
  book.Tick(0.05f);
  EXPECT_FALSE(book.IsTurning());

  book.StartTurn(1.0f, false);
  EXPECT_FALSE(book.IsHurried());
  book.StopTurn();
  EXPECT_TRUE(book.IsTurning());
  book.Tick(0.0f);
  EXPECT_FALSE(book.IsTurning());
}

TEST_F(PageFlipBookTest, LiftedCornerRisesMidTurnAndStaysWithinReach) {
  const float pixel = 1.0f / 768.0f;
  // Mid-turn the corner is 0.1 sin(1.57) below the top edge, above the spine.
  Vec2 c = VFXBook::LiftedCorner(0.5f, 0.1f, 0.1f, 0.6f, 0.75f);
  EXPECT_NEAR(c.x, 0.4f, 1e-6f);
  EXPECT_NEAR(c.y, 0.1f + 0.1f * std::sin(1.57f), 1e-6f);
  // A shallow book limits the lift to its height.
  c = VFXBook::LiftedCorner(0.5f, 0.1f, 0.1f, 0.6f, 0.05f);
  EXPECT_NEAR(c.y, 0.15f, 1e-6f);
  // At either end the corner hangs a pixel below the edge, pulled onto the page's reach.
  for (float p : {0.0f, 1.0f}) {
    c = VFXBook::LiftedCorner(p, 0.1f, 0.1f, 0.6f, 0.75f);
    EXPECT_NEAR((c - Vec2(0.4f, 0.1f)).Length(), 0.3f, 1e-5f) << p;
    EXPECT_NEAR(c.y, 0.1f + pixel, 1e-5f) << p;
    EXPECT_NEAR(c.x, p == 0.0f ? 0.1f : 0.7f, 1e-5f) << p;
  }
}

// Screen pixel of a fraction, as the book places its fans.
Vec2 BookPixel(float fx, float fy) {
  return Vec2(fx * 1024.0f - 0.5f, fy * 768.0f - 0.5f);
}

TEST_F(PageFlipBookTest, ForwardTurnFoldsTheRightPage) {
  VFXBook book;
  book.Setup(Vec2(0.1f, 0.1f), Vec2(0.5f, 0.5f));  // 512 x 384 pixels: used (1, 0.75)
  book.StartTurn(1.0f, false);
  book.Tick(0.1f);
  book.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 3u);
  // The back's right page under the turning one, the front's flat part, the back's turned part.
  EXPECT_EQ(gfx_.drawTargets[0], book.GetBack());
  EXPECT_EQ(gfx_.drawTargets[1], book.GetFront());
  EXPECT_EQ(gfx_.drawTargets[2], book.GetBack());
  float minU = 1.0f;
  for (const auto& v : gfx_.draws[0].vertices) minU = std::min(minU, v.u);
  EXPECT_FLOAT_EQ(minU, 0.5f);

  // Early in the turn the corner C = (0.15, 0.1 + 0.1 sin 0.314) leads the turned part; the
  // fold meets the top and the bottom edge, so both parts have 4 points (3 fan triangles).
  const auto& turned = gfx_.draws[2].vertices;
  ASSERT_EQ(turned.size(), 9u);
  const Vec2 c = BookPixel(0.15f, 0.1f + 0.1f * std::sin(0.314f));
  EXPECT_NEAR(turned[0].x, c.x, 0.01f);
  EXPECT_NEAR(turned[0].y, c.y, 0.01f);
  EXPECT_FLOAT_EQ(turned[0].u, 0.0f);
  EXPECT_EQ(gfx_.draws[1].vertices.size(), 9u);
  // Every point of the flat part lies on the right half; its texture follows its place.
  for (const auto& v : gfx_.draws[1].vertices) {
    EXPECT_GE(v.x, BookPixel(0.35f, 0.0f).x - 0.01f);
    EXPECT_LE(v.x, BookPixel(0.6f, 0.0f).x + 0.01f);
    EXPECT_NEAR(v.u, (v.x + 0.5f - 0.1f * 1024.0f) / 512.0f, 1e-4f);
    EXPECT_NEAR(v.v, (v.y + 0.5f - 0.1f * 768.0f) / 384.0f * 0.75f, 1e-4f);
  }
  // The turned bottom corner shows the outer edge of the back page: texture (0, 1).
  EXPECT_FLOAT_EQ(turned.back().u, 0.0f);
  EXPECT_FLOAT_EQ(turned.back().v, 0.75f);

  // Later the fold cuts off only the outer top corner: the turned part is a triangle.
  gfx_.draws.clear();
  book.Tick(0.4f);
  book.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 3u);
  EXPECT_EQ(gfx_.draws[1].vertices.size(), 12u);  // spine top, two cuts, outer bottom, spine
  EXPECT_EQ(gfx_.draws[2].vertices.size(), 6u);
}

TEST_F(PageFlipBookTest, ReversedTurnFoldsTheLeftPageWithCulling) {
  VFXBook book;
  book.Setup(Vec2(0.1f, 0.1f), Vec2(0.5f, 0.5f));
  book.StartTurn(1.0f, true);
  book.Tick(0.25f);
  gfx_.calls.clear();
  book.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 3u);
  EXPECT_EQ(gfx_.drawTargets[0], book.GetFront());
  EXPECT_EQ(gfx_.drawTargets[1], book.GetBack());
  EXPECT_EQ(gfx_.drawTargets[2], book.GetFront());
  float maxU = 0.0f;
  for (const auto& v : gfx_.draws[0].vertices) maxU = std::max(maxU, v.u);
  EXPECT_FLOAT_EQ(maxU, 0.5f);
  // The turned page shows the front's right page: u from 0.5 up to 1.
  for (const auto& v : gfx_.draws[2].vertices) {
    EXPECT_GE(v.u, 0.5f - 1e-5f);
    EXPECT_LE(v.u, 1.0f + 1e-5f);
  }
  std::string calls;
  for (const auto& c : gfx_.calls) calls += c + ";";
  EXPECT_EQ(calls, "Draw;SetRenderState(8, 0);Draw;Draw;SetRenderState(8, 3);");
}

TEST_F(PageFlipBookTest, PanelPagesAreDrawnShownAndPutBack) {
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.Reset();
  auto* panel = new NotedWidget(nullptr, "BookPanel");
  panel->SetPos(Vec2(0.3f, 0.2f));
  panel->SetSize(Vec2(0.4f, 0.5f));
  auto* inner = new NotedWidget(panel, "Inner");
  ASSERT_TRUE(panel->AddChild(inner));
  inner->SetPos(Vec2(0.1f, 0.1f));
  inner->SetSize(Vec2(0.2f, 0.2f));
  inner->Visible = false;
  manager.AddPanel(panel);

  VFXBookUIObj missing("NoSuchPanel", "Inner");
  EXPECT_EQ(missing.GetPanel(), nullptr);
  EXPECT_FLOAT_EQ(missing.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(missing.GetSize().y, 1.0f);
  missing.Render(Vec2(0.0f, 0.0f));

  VFXBookUIObj whole("BookPanel", "");
  EXPECT_FLOAT_EQ(whole.GetSize().x, 0.4f);
  VFXBookUIObj part("BookPanel", "Inner");
  EXPECT_FLOAT_EQ(part.GetPosition().x, 0.4f);
  EXPECT_FLOAT_EQ(part.GetSize().x, 0.2f);

  VFXBook book;
  book.SetupFromObject(part);
  book.CaptureFrontPanel("BookPanel", "Inner");
  ASSERT_EQ(inner->drawnAt.size(), 1u);
  EXPECT_NEAR(inner->drawnAt[0].x, 0.0f, 1e-6f);  // the widget's corner at the target origin
  EXPECT_NEAR(inner->drawnAt[0].y, 0.0f, 1e-6f);
  EXPECT_TRUE(inner->toTexture[0]);
  EXPECT_FALSE(g_RenderToTexture);
  EXPECT_FALSE(inner->Visible);
  EXPECT_FLOAT_EQ(panel->position.x, 0.3f);
  EXPECT_FLOAT_EQ(inner->position.x, 0.4f);
  EXPECT_TRUE(panel->drawnAt.empty());

  // The back page is captured the same way, into the back target.
  auto* back = static_cast<RecordingTarget*>(book.GetBack());
  const int backEnds = back->endCount;
  book.CaptureBackPanel("BookPanel", "Inner");
  ASSERT_EQ(inner->drawnAt.size(), 2u);
  EXPECT_NEAR(inner->drawnAt[1].x, 0.0f, 1e-6f);
  EXPECT_EQ(back->endCount, backEnds + 1);
  EXPECT_FALSE(inner->Visible);
  EXPECT_FLOAT_EQ(inner->position.x, 0.4f);
  const size_t backClears = back->clears.size();
  book.CaptureBackPanel("NoSuchPanel", "Inner");  // nothing to draw, the target is cleared
  EXPECT_EQ(inner->drawnAt.size(), 2u);
  EXPECT_EQ(back->clears.size(), backClears + 1);
  manager.Reset();
}

}  // namespace
