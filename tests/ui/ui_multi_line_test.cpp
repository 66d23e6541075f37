/*
 * Checks the multiline widget against a font whose printable glyphs are all 10 by 20 pixels and
 * which records each DrawGlyphs request instead of drawing, so the tests can read line and
 * character counts, colour, position and area from it. The fixture registers the font by name
 * before each test and removes it after, so tables naming Font = 'MultiLineTen' find it. One test
 * wraps a localised string and the other overfills the glyph and line tables.
 */
#include "ui/ui_multi_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/str_man.h"
#include "panel_table_fixture.h"
#include "ui/font_manager.h"

namespace {

using ui::UIMultiLine;

// Every glyph 10 pixels wide; records what the widget asks it to draw.
class MultiLineFont : public Font {
 public:
  // One DrawGlyphs request as the widget made it.
  struct Drawn {
    Vec2 position, area;
    uint32_t colour = 0;
    int lines = 0, chars = 0;
    uint32_t flags = 0;
  };
  MultiLineFont() : Font("MultiLineTen") {
    height_ = 20;
    // Covers space to tilde, so every character the tests use has a 10-pixel glyph.
    for (char16_t c = u' '; c < 0x7F; ++c) {
      auto glyph = std::make_unique<GlyphData>();
      glyph->code = c;
      glyph->width = 10;
      glyph->height = 20;
      glyphs_.AddKey(c, std::move(glyph));
    }
  }
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
  void BindAtlas(bool) override {}
  void DrawGlyphs(const Vec2& position, const Vec2& area, uint32_t colour, TextLine*,
                  GlyphData* const*, int lineCount, int charCount, uint32_t flags,
                  bool draw) override {
    // Only requests with draw set are recorded.
    if (draw) drawn.push_back({position, area, colour, lineCount, charCount, flags});
  }
  std::vector<Drawn> drawn;
};

class MultiLineTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    auto owned = std::make_unique<MultiLineFont>();
    font_ = owned.get();
    FontManager::Instance().Add("MultiLineTen", std::move(owned));
  }
  void TearDown() override {
    FontManager::Instance().Remove("MultiLineTen");
    PanelTableTest::TearDown();
  }
  // 0.1 wide: 90 pixels inside the border, nine glyphs a line.
  std::unique_ptr<UIMultiLine> Make(const std::string& keys) {
    return Build<UIMultiLine>(
        "{ Type = 'multiline', Name = 'M', Pos = {0.2, 0.1}, Size = {0.1, 0.5}, "
        "Font = 'MultiLineTen', " +
        keys + " }");
  }
  MultiLineFont* font_ = nullptr;
};

TEST_F(MultiLineTest, WrapsTheLocalisedTextAndDrawsItsOwnLines) {
  lang::StrMan::Instance().Add("ml_key",
                               std::make_unique<lang::StrEntry>(lang::StrEntry{u"aaaa bbbb cccc"}));
  auto m = Make("Text = 'ml_key', Color = {1, 0, 0, 1}");
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(u"aaaa bbbb cccc", m->displayText);
  EXPECT_EQ(u"ml_key", m->sourceText);
  // 'aaaa bbbb' is nine glyphs, exactly the 90 pixels, so the break falls at the second space and
  // 'cccc' takes line two; charCount 14 is the whole string, both spaces included.
  EXPECT_EQ(2, m->lineCount);  // "aaaa bbbb" fills the 90 pixels
  EXPECT_EQ(14, m->charCount);
  EXPECT_TRUE(m->text.sourceText.empty());  // the base block is left alone

  ASSERT_TRUE(m->Render(false));
  ASSERT_EQ(1u, font_->drawn.size());
  EXPECT_EQ(2, font_->drawn[0].lines);
  EXPECT_EQ(0u, font_->drawn[0].flags);
  EXPECT_EQ(0xFFFF0000u, font_->drawn[0].colour);
  // Position and area are screen fractions: x is Pos 0.2, and the area width 0.09 is the 90 pixels
  // on the fixture's 1000-pixel-wide screen.
  EXPECT_FLOAT_EQ(0.2f, font_->drawn[0].position.x);
  EXPECT_FLOAT_EQ(0.09f, font_->drawn[0].area.x);

  // A string with no localisation entry is shown as given.
  m->SetText("not a key");
  EXPECT_EQ(u"not a key", m->displayText);
  lang::StrMan::Instance().Remove("ml_key");

  std::unique_ptr<ui::UIWidget> copy(m->Clone());
  EXPECT_NE(nullptr, dynamic_cast<UIMultiLine*>(copy.get()));
}

TEST_F(MultiLineTest, LongTextsAreCutToTheGlyphAndLineTables) {
  auto m = Make("Size = {0.9, 0.5}");
  ASSERT_NE(nullptr, m);
  // 3000 glyphs overrun the glyph table; the count is cut to at most kGlyphTableSize but not to
  // zero.
  m->SetTextW(std::u16string(3000, u'x'));
  EXPECT_LE(m->charCount, UIMultiLine::kGlyphTableSize);
  EXPECT_GT(m->charCount, 0);
  std::u16string manyLines;
  for (int i = 0; i < 300; ++i) manyLines += u"y\n";
  // 300 newlines would give 300 lines; the count stops at exactly kLineTableSize.
  m->SetTextW(manyLines);
  EXPECT_EQ(UIMultiLine::kLineTableSize, m->lineCount);

  // Without a font only the base draws.
  m->text.font = nullptr;
  // With the font cleared, no lines are counted and Render returns false.
  m->SetTextW(u"abc");
  EXPECT_EQ(0, m->lineCount);
  EXPECT_FALSE(m->Render(false));
}

}  // namespace
