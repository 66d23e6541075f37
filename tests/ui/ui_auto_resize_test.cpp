/*
 * Checks `UIAutoResize`, which grows a panel's base and text widgets to fit text while keeping the
 * edge opposite the growth direction. The fixture uses a 1000 by 500 screen and a font whose
 * printable glyphs are all 10 by 25 pixels. Text lengths therefore turn into exact sizes: 0.01 per
 * character and 0.05 per line. A record is created per panel with `Add`, gets its two widgets from
 * `SetParts`, and `Resize` sets the text and adjusts both widgets.
 */
#include "ui/ui_auto_resize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/ui_widget.h"

namespace {

using ui::UIAutoResize;

// Every glyph 10 by 25 pixels: on a 1000 by 500 screen a line is 0.05 high and each
// character 0.01 wide.
class ResizeTestFont : public Font {
 public:
  ResizeTestFont() : Font("ResizeFont") {
    height_ = 25;
    // Only the printable ASCII range gets glyphs, so the test strings must stay within it.
    for (char16_t c = u' '; c < 0x7F; ++c) {
      auto glyph = std::make_unique<GlyphData>();
      glyph->code = c;
      glyph->width = 10;
      glyph->height = height_;
      glyphs_.AddKey(c, std::move(glyph));
    }
  }
  // The drawing overrides do nothing; only the glyph sizes matter for resizing.
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t = 0) override {}
  void BindAtlas(bool) override {}
  void EndDraw() override {}
};

class AutoResizeTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    // Removed again in `TearDown` so the font does not outlive the test.
    FontManager::Instance().Add("ResizeFont", std::make_unique<ResizeTestFont>());
    auto* base = new ui::UIWidget(&panel_, "Base");
    ASSERT_TRUE(panel_.AddChild(base));
    base->Init("Base", Vec2(0.1f, 0.2f), Vec2(0.5f, 0.1f));
    auto* text = new ui::UIWidget(&panel_, "Text");
    ASSERT_TRUE(panel_.AddChild(text));
    text->Init("Text", Vec2(0.12f, 0.22f), Vec2(0.3f, 0.06f));
    // A zero border keeps the measured text size equal to the glyph sizes alone.
    text->text.borderSize = Vec2(0.0f, 0.0f);
    text->SetFont("ResizeFont");
    base_ = base;
    text_ = text;
  }
  void TearDown() override {
    FontManager::Instance().Remove("ResizeFont");
    DrawingGlobalsTest::TearDown();
  }
  graphics_test::FakeGraphics gfx_;
  ui::UIWidget panel_{nullptr, "Hint"};
  ui::UIWidget* base_ = nullptr;
  ui::UIWidget* text_ = nullptr;
  testing_support::DebugCapture log_;
};

TEST_F(AutoResizeTest, GrowthKeepsTheEdgeOppositeTheDirection) {
  struct Case {
    int32_t mode;
    const char* text;
    Vec2 basePos, baseSize;
  } cases[] = {
      // Two lines need 0.1 + 0.01: 0.05 more than the 0.06 recorded.
      {UIAutoResize::kDown, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {0.1f, 0.2f}, {0.5f, 0.15f}},
      {UIAutoResize::kUp, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {0.1f, 0.15f}, {0.5f, 0.15f}},
      // 34 characters in one line: 0.34 + 0.01 wide, 0.05 more than 0.3.
      {UIAutoResize::kLeft, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {0.05f, 0.2f}, {0.55f, 0.1f}},
      {UIAutoResize::kRight, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {0.1f, 0.2f}, {0.55f, 0.1f}},
      // Shorter than recorded: the recorded sizes stay.
      {UIAutoResize::kDown, "a", {0.1f, 0.2f}, {0.5f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.text);
    // Cleared because `Add` refuses a panel name that is already recorded.
    UIAutoResize::Instance().Clear();
    // The previous case's resize changed both widgets, so their recorded sizes and positions are
    // restored first.
    base_->SetPos(Vec2(0.1f, 0.2f));
    base_->SetSize(Vec2(0.5f, 0.1f));
    text_->SetPos(Vec2(0.12f, 0.22f));
    text_->SetSize(Vec2(0.3f, 0.06f));
    ASSERT_TRUE(UIAutoResize::Add(&panel_, c.mode));
    UIAutoResize::SetParts(&panel_, base_, text_);
    UIAutoResize::Resize(&panel_, c.text);
    EXPECT_NEAR(c.basePos.x, base_->position.x, 1e-4f);
    EXPECT_NEAR(c.basePos.y, base_->position.y, 1e-4f);
    EXPECT_NEAR(c.baseSize.x, base_->size.x, 1e-4f);
    EXPECT_NEAR(c.baseSize.y, base_->size.y, 1e-4f);
    // The text widget moves and grows by the same amounts.
    EXPECT_NEAR(c.basePos.x + 0.02f, text_->position.x, 1e-4f);
    // The text widget starts 0.04 shorter than the base (0.1 vs 0.06) and keeps that difference.
    EXPECT_NEAR(c.baseSize.y - 0.04f, text_->size.y, 1e-4f);
  }
  // The base is a plain `UIWidget`, which produces this warning.
  EXPECT_NE(std::string::npos,
            log_.text().find("Base for panel Hint isn't using a UISkin; autoresize may not"));
}

TEST_F(AutoResizeTest, RecordsAreKeyedByPanelNameAndMissingPartsAreIgnored) {
  // A null panel gives no record.
  EXPECT_FALSE(UIAutoResize::Add(nullptr, 0));
  ASSERT_TRUE(UIAutoResize::Add(&panel_, UIAutoResize::kUp));
  ui::UIWidget other(nullptr, "HINT");
  // "HINT" matches the existing "Hint" regardless of case, so the first record keeps `kUp`.
  EXPECT_FALSE(UIAutoResize::Add(&other, UIAutoResize::kLeft));
  EXPECT_EQ(UIAutoResize::kUp, UIAutoResize::Instance().Find("hint")->mode);
  // No parts yet: nothing changes.
  UIAutoResize::Resize(&panel_, "text");
  EXPECT_TRUE(text_->GetText().empty());
  EXPECT_NEAR(0.1f, base_->size.y, 1e-6f);
}

}  // namespace
