/*
 * Checks Font's layout and placement: WrapText splits UTF-16 text into lines under a pixel width,
 * breaking by the language rule set in lang::Rules, and DrawGlyphs aligns those lines in an area
 * and emits tinted quads. MeasureTextW, DrawTextCenteredW and DrawTextW are built on that pair.
 * TestFont supplies glyph records 20 pixels high and journals each atlas bind. The FontTest
 * fixture adds 10-pixel glyphs and fixes the screen at 1024 x 512, so an area or position fraction
 * times 1024 or 512 is the pixel value traced in each test. The language and render-to-texture
 * globals are restored in TearDown. The tests expect a FakeGraphics living in the test's scope to
 * receive the draws.
 */
#include "graphics/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/lang_rules.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics.h"
#include "graphics/graphics_fixture.h"
#include "graphics/quad_builder.h"

namespace {

// The shared fake with the draws journalled among the other calls.
class LoggingGraphics : public graphics_test::FakeGraphics {
 public:
  // Records the vertex count first, then forwards so the base fake still stores the vertices in
  // its draws list.
  void DrawArray(const ScreenVertex* v, uint32_t count, uint32_t kind) override {
    calls.push_back("DrawArray(" + std::to_string(count) + ")");
    FakeGraphics::DrawArray(v, count, kind);
  }
};

// A font kind that draws the way every kind must and journals the atlas it binds.
class TestFont : public Font {
 public:
  // Every glyph AddGlyph makes takes this height, so each laid-out line in the expectations is 20
  // pixels tall.
  TestFont() : Font("test") { height_ = 20; }

  // The area is a fraction of the screen and is turned into the pixel box for WrapText, so Vec2(1,
  // 1) is 1024 x 512 pixels. The trailing unnamed argument is ignored.
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2& area, uint32_t flags,
                 uint32_t colour, uint32_t = 0) override {
    // Recorded before the early return, so the centring tests see the computed position even when
    // nothing would be laid out.
    drawnAt.push_back(position);
    // A zero-width area or empty text lays out and draws nothing, and binds no atlas.
    if (area.x <= 0.00001f || text.empty()) return;
    TextLine lines[kMaxLines];
    GlyphData* glyphs[kGlyphCapacity];
    int lineCount = 0;
    int charCount = 0;
    // Writes at most kMaxLines lines and kGlyphCapacity glyph pointers into the stack arrays, so a
    // longer text is cut rather than overflowing them.
    WrapText(text, static_cast<int32_t>(ScreenMetrics.width * area.x),
             static_cast<int32_t>(ScreenMetrics.height * area.y), lines, glyphs, kGlyphCapacity,
             &lineCount, &charCount);
    // The last argument true makes DrawGlyphs emit quads, not just compute pen positions and
    // bounds.
    DrawGlyphs(position, area, colour, lines, glyphs, lineCount, charCount, flags, true);
  }
  // The optional log points at a LoggingGraphics journal, so binds interleave with draws in one
  // ordered list.
  void BindAtlas(bool alternate) override {
    binds.push_back(alternate);
    if (log) log->push_back(alternate ? "BindAtlas(alt)" : "BindAtlas(main)");
  }

  // The record is handed to glyphs_, and the raw pointer returned lets a test adjust it
  // afterwards, as with textureOrigin in the quad test.
  GlyphData* AddGlyph(char16_t code, int32_t width, int32_t preOffset = 0, int32_t offset = 0) {
    auto glyph = std::make_unique<GlyphData>();
    glyph->code = code;
    glyph->width = width;
    glyph->height = height_;
    glyph->preOffset = preOffset;
    glyph->offset = offset;
    GlyphData* raw = glyph.get();
    glyphs_.AddKey(code, std::move(glyph));
    return raw;
  }
  // Texture coordinates scale by these: a 10 x 20 glyph in a 100 x 50 atlas spans 0.1 in u and 0.4
  // in v.
  void SetAtlasSize(int32_t w, int32_t h) {
    atlasWidth_ = w;
    atlasHeight_ = h;
  }

  std::vector<bool> binds;
  std::vector<Vec2> drawnAt;
  std::vector<std::string>* log = nullptr;
};

// Start is the first character index of a line and end is one past its last. Width is in pixels,
// so "ab cd" split at the space gives {0, 2, 20} and {3, 5, 20}, and the space belongs to neither
// line.
struct LineSpec {
  int start;
  int end;
  float width;
};

class FontTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    // With 1024 x 512 pixels, one pixel is 1/1024 of the width and 1/512 of the height in every
    // expected fraction below.
    SetScreenMetrics(1024, 512);
    ScreenOffset = {0, 0};
    const lang::Rules& rules = lang::Rules::Instance();
    // Records whether a rule was active, so TearDown can either restore that language or reset to
    // no rule.
    savedHadRule_ = rules.GetRule() != nullptr;
    savedLanguage_ = rules.GetLanguage();
    savedRenderToTexture_ = g_RenderToTexture;
    // Lowercase letters, space, comma and three CJK characters, all 10 pixels wide, so each
    // expected width is ten times the number of glyphs placed.
    for (char16_t c = u'a'; c <= u'z'; ++c) font.AddGlyph(c, 10);
    for (char16_t c : {u' ', u',', u'\u3042', u'\u6f22', u'\u5b57'}) font.AddGlyph(c, 10);
  }
  void TearDown() override {
    lang::Rules& rules = lang::Rules::Instance();
    // A test may switch language or clear the rule, and lang::Rules is a shared instance, so the
    // state seen before the test is put back.
    if (savedHadRule_) {
      rules.SetLanguage(savedLanguage_);
    } else {
      rules.Reset();
    }
    g_RenderToTexture = savedRenderToTexture_;
    DrawingGlobalsTest::TearDown();
  }

  std::vector<LineSpec> Wrap(const std::u16string& text, int32_t maxWidth, int* charCount) {
    // Starts at -1 and is copied into LineSpec values, so a test can compare whole lines at once.
    int lineCount = -1;
    WrapInto(text, maxWidth, &lineCount, charCount);
    std::vector<LineSpec> out;
    for (int k = 0; k < lineCount; ++k)
      out.push_back({lines[k].start, lines[k].end, lines[k].width});
    return out;
  }
  void WrapInto(const std::u16string& text, int32_t maxWidth, int* lineCount, int* charCount) {
    // The height limit of 1000 pixels leaves the width as the only cause of a wrap in these tests.
    font.WrapText(text, maxWidth, 1000, lines, glyphs, Font::kGlyphCapacity, lineCount, charCount);
  }
  // With draw false, DrawGlyphs still fills penX and penY and the bounds, so alignment can be
  // checked without a graphics fake.
  void Place(const std::u16string& text, int32_t maxWidth, const Vec2& position, const Vec2& area,
             uint32_t flags, bool draw, uint32_t colour = 0xFFFFFFFF) {
    int lineCount = 0;
    int charCount = 0;
    WrapInto(text, maxWidth, &lineCount, &charCount);
    font.DrawGlyphs(position, area, colour, lines, glyphs, lineCount, charCount, flags, draw);
  }

  TestFont font;
  Font::TextLine lines[Font::kMaxLines];
  Font::GlyphData* glyphs[Font::kGlyphCapacity];

 private:
  bool savedHadRule_ = false;
  std::string savedLanguage_;
  bool savedRenderToTexture_ = false;
};

// ---------------------------------------------------------------------------------------
// Layout

TEST_F(FontTest, WrapTextBreaksLikeTheRunningLanguage) {
  enum class RuleKind { kNone, kLatin, kJapanese };
  struct Case {
    const char* what;
    RuleKind rule;
    std::u16string text;
    int32_t maxWidth;
    std::vector<LineSpec> lines;
  };
  const std::u16string kanji = u"\u3042\u6f22\u5b57\u6f22";
  // Traced at 10 pixels a glyph: for "ab cd" in 45, "ab " reaches 30 and "d" would reach 50, so
  // the line breaks at the space. In 50 the same text fits exactly, so a width equal to the limit
  // still fits. Markup characters and a character with no glyph record add no width. The comma and
  // CJK cases break differently under the Latin and Japanese rules.
  const Case cases[] = {
      {"space breaks", RuleKind::kLatin, u"ab cd", 45, {{0, 2, 20}, {3, 5, 20}}},
      {"forced break", RuleKind::kLatin, u"abcdef", 35, {{0, 2, 20}, {2, 6, 40}}},
      {"forced, no rule", RuleKind::kNone, u"abcdef", 35, {{0, 2, 20}, {2, 6, 40}}},
      {"all fits", RuleKind::kLatin, u"ab cd", 50, {{0, 5, 50}}},
      {"one newline", RuleKind::kLatin, u"\n", 45, {{0, 0, 0}, {1, 1, 0}}},
      {"newlines", RuleKind::kLatin, u"ab\n\ncd", 45, {{0, 2, 20}, {3, 3, 0}, {4, 6, 20}}},
      {"tab stop", RuleKind::kLatin, u"a\tb", 100, {{0, 3, 50}}},
      {"tab no break", RuleKind::kLatin, u"a\tb", 45, {{0, 1, 10}, {1, 3, 40}}},
      {"middle dot", RuleKind::kLatin, u"a\u00b7b", 100, {{0, 3, 30}}},
      {"middle dot no break", RuleKind::kLatin, u"ab\u00b7cd", 45, {{0, 3, 30}, {3, 5, 20}}},
      {"markup no width", RuleKind::kLatin, u"a\u00a3b|c", 30, {{0, 5, 30}}},
      {"no record no width", RuleKind::kLatin, u"a#b", 20, {{0, 3, 20}}},
      {"Latin comma", RuleKind::kLatin, u"ab,cd", 35, {{0, 2, 20}, {2, 5, 30}}},
      {"Japanese comma", RuleKind::kJapanese, u"ab,cd", 35, {{0, 1, 10}, {1, 5, 40}}},
      {"Japanese kanji", RuleKind::kJapanese, kanji, 35, {{0, 1, 10}, {1, 4, 30}}},
      {"Latin kanji", RuleKind::kLatin, kanji, 35, {{0, 2, 20}, {2, 4, 20}}},
  };
  // lang::Rules is one shared instance, so every case sets its own rule instead of inheriting the
  // previous case's.
  for (const Case& c : cases) {
    lang::Rules& rules = lang::Rules::Instance();
    if (c.rule == RuleKind::kNone) rules.Reset();
    if (c.rule == RuleKind::kLatin) rules.SetLanguage("english");
    if (c.rule == RuleKind::kJapanese) rules.SetLanguage("japanese");
    int charCount = -1;
    const std::vector<LineSpec> got = Wrap(c.text, c.maxWidth, &charCount);
    ASSERT_EQ(got.size(), c.lines.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].start, c.lines[k].start) << c.what << " line " << k;
      EXPECT_EQ(got[k].end, c.lines[k].end) << c.what << " line " << k;
      EXPECT_FLOAT_EQ(got[k].width, c.lines[k].width) << c.what << " line " << k;
    }
    // Every case consumes all its characters, newlines and markup included, so charCount equals
    // the text length.
    EXPECT_EQ(charCount, static_cast<int>(c.text.size())) << c.what;
  }
}

// A font that notes every character it is asked to make a glyph for.
class AskedFont : public TestFont {
 public:
  // Journals each lookup before delegating, so the test can count how often each character was
  // asked for.
  GlyphData* FindGlyph(uint32_t character) override {
    asked.push_back(character);
    return TestFont::FindGlyph(character);
  }
  std::vector<uint32_t> asked;
};

TEST_F(FontTest, LineBreaksAndTabsAskForNoGlyph) {
  AskedFont asking;
  asking.AddGlyph(u'a', 10);
  asking.AddGlyph(u'b', 10);
  asking.AddGlyph(u' ', 10);
  Font::TextLine wrapped[Font::kMaxLines];
  int lineCount = 0;
  int charCount = 0;
  // 100 pixels is wide enough that only the newline ends a line, giving two lines.
  asking.WrapText(u"a\nb\ta", 100, 1000, wrapped, glyphs, Font::kGlyphCapacity, &lineCount,
                  &charCount);
  EXPECT_EQ(lineCount, 2);
  // The newline and the tab are handled without a glyph lookup, and each occurrence of 'a' is
  // looked up exactly once.
  EXPECT_EQ(std::count(asking.asked.begin(), asking.asked.end(), uint32_t{'\n'}), 0);
  EXPECT_EQ(std::count(asking.asked.begin(), asking.asked.end(), uint32_t{'\t'}), 0);
  EXPECT_EQ(std::count(asking.asked.begin(), asking.asked.end(), uint32_t{'a'}), 2);
}

TEST_F(FontTest, WrapTextKeepsAGlyphOnEveryLine) {
  lang::Rules::Instance().SetLanguage("english");
  // At 50 pixels, W alone is wider than the 45-pixel box used below.
  font.AddGlyph(u'W', 50);
  font.AddGlyph(u'P', 10, 40);  // fits the width alone, never the fit test
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<LineSpec> lines;
  } cases[] = {
      {"a glyph wider than the box gives no lines", u"aW", {}},
      {"a first glyph that does not fit stays", u"Pab", {{0, 3, 30}}},
      {"two glyphs that do not fit", u"PP", {{0, 1, 10}, {1, 2, 10}}},
      {"the glyph before moves on unless alone", u"abP", {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}}},
      {"after a newline", u"a\nPP", {{0, 1, 10}, {2, 3, 10}, {3, 4, 10}}},
  };
  for (const auto& c : cases) {
    int charCount = -1;
    const std::vector<LineSpec> got = Wrap(c.text, 45, &charCount);
    ASSERT_EQ(got.size(), c.lines.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].start, c.lines[k].start) << c.what << " line " << k;
      EXPECT_EQ(got[k].end, c.lines[k].end) << c.what << " line " << k;
      // No line may be empty: a glyph that does not fit still gets a line of its own instead of
      // looping on empty lines.
      EXPECT_GT(got[k].end, got[k].start) << c.what << " line " << k;
      EXPECT_FLOAT_EQ(got[k].width, c.lines[k].width) << c.what << " line " << k;
    }
    // When no line is produced, as with W, no character counts as consumed.
    EXPECT_EQ(charCount, got.empty() ? 0 : static_cast<int>(c.text.size())) << c.what;
  }
}

TEST_F(FontTest, WrapTextStopsAtTheLineLimit) {
  int lineCount = 0;
  int charCount = 0;
  // A newline that would begin the 101st line ends the layout.
  WrapInto(std::u16string(150, u'\n'), 45, &lineCount, &charCount);
  // Line k starts at character k. The newline at index 99 would open a 101st line, so layout stops
  // there with 99 characters consumed.
  EXPECT_EQ(lineCount, Font::kMaxLines);
  EXPECT_EQ(lines[99].start, 99);
  EXPECT_EQ(lines[99].end, 99);
  EXPECT_EQ(charCount, 99);

  // A wrap that would begin the 100th line does too: each "a " wraps in 15 pixels.
  std::u16string words;
  for (int i = 0; i < 200; ++i) words += u"a ";
  WrapInto(words, 15, &lineCount, &charCount);
  // A wrap stops one line sooner than a newline does: 99 lines, and the "a" at 198 is never
  // placed.
  EXPECT_EQ(lineCount, Font::kMaxLines - 1);
  EXPECT_EQ(lines[98].start, 196);
  EXPECT_EQ(lines[98].end, 197);
  EXPECT_EQ(charCount, 197);

  // After 99 newlines the 100th line may still wrap once more than that.
  WrapInto(std::u16string(99, u'\n') + u"ab cd", 25, &lineCount, &charCount);
  EXPECT_EQ(lineCount, Font::kMaxLines);
  EXPECT_EQ(lines[99].start, 99);
  EXPECT_EQ(lines[99].end, 101);
}

TEST_F(FontTest, WrapTextLaysOutOnlyWhatTheGlyphArrayHolds) {
  // The array has six slots but WrapText is told five, and the sentinel in the sixth slot proves
  // nothing is written past the stated capacity.
  std::array<Font::GlyphData*, 6> small;
  Font::GlyphData sentinel;
  small.back() = &sentinel;
  int lineCount = 0;
  int charCount = 0;
  font.WrapText(u"abcdefghij", 1000, 1000, lines, small.data(), 5, &lineCount, &charCount);
  EXPECT_EQ(small.back(), &sentinel);
  EXPECT_EQ(lineCount, 1);
  // At 1000 pixels the ten letters would fit, so the cut at five glyphs comes from the capacity,
  // not the width.
  EXPECT_EQ(lines[0].end, 5);
  EXPECT_FLOAT_EQ(lines[0].width, 50.0f);
  EXPECT_EQ(charCount, 5);

  // The measure operation cuts a long text at its own capacity: 1,021 ten-pixel glyphs are
  // eleven lines of a 1,024-pixel area.
  Vec2 position(0, 0), size(0, 0);
  font.MeasureTextW(std::u16string(3000, u'a'), Vec2(1, 1), &position, &size, 0, &lineCount);
  // 102 glyphs of 10 pixels fit 1,024 pixels, so 1,021 glyphs make ten full lines plus one glyph
  // on an eleventh.
  EXPECT_EQ(lineCount, 11);
  graphics_test::FakeGraphics gfx;
  font.DrawTextW(std::u16string(3000, u'a'), Vec2(0, 0), Vec2(1, 1), 0, 0xFFFFFFFF, 0);
  size_t vertices = 0;
  for (const auto& d : gfx.draws) vertices += d.vertices.size();
  // TestFont::DrawTextW lays out into a kGlyphCapacity array, so the 3,000 characters become that
  // many quads of six vertices each.
  EXPECT_EQ(vertices, 6u * Font::kGlyphCapacity);
}

TEST_F(FontTest, MeasureText) {
  // An empty text leaves every output alone.
  Vec2 position(7, 7), size(8, 8);
  int lineCount = 5;
  // The empty check comes before any output is written, so the seeded values survive.
  font.MeasureTextW(u"", Vec2(1, 1), &position, &size, 0, &lineCount);
  EXPECT_EQ(position.x, 7.0f);
  EXPECT_EQ(size.y, 8.0f);
  EXPECT_EQ(lineCount, 5);

  // 32 pixels wrap "ab cd"; an area of (0, 0) is the whole game area.
  position = Vec2(0.25f, 0.5f);
  // 0.03125 of 1,024 is 32 pixels, so "ab cd" wraps into two 20-pixel lines. Size is the 20 x 40
  // block in screen fractions, and the position is left at the top-left it was given.
  font.MeasureTextW(u"ab cd", Vec2(0.03125f, 0), &position, &size, 0, &lineCount);
  EXPECT_EQ(lineCount, 2);
  EXPECT_FLOAT_EQ(position.x, 0.25f);
  EXPECT_FLOAT_EQ(position.y, 0.5f);
  EXPECT_FLOAT_EQ(size.x, 20.0f / 1024);
  EXPECT_FLOAT_EQ(size.y, 40.0f / 512);
  position = Vec2(0, 0);
  // An area of (0, 0) measures against the whole 1024-pixel width, so "ab cd" stays one line, 50
  // wide.
  font.MeasureTextW(u"ab cd", Vec2(0, 0), &position, &size, 0, &lineCount);
  EXPECT_EQ(lineCount, 1);
  EXPECT_FLOAT_EQ(size.x, 50.0f / 1024);
  EXPECT_FLOAT_EQ(size.y, 20.0f / 512);

  // Nothing placed measures zero: markup only, or a glyph wider than the box.
  font.AddGlyph(u'W', 2000);
  // Markup only, or a glyph wider than any box, places nothing, and then the position is reset to
  // zero as well as the size.
  for (const std::u16string text : {u"\u00a3|", u"aW"}) {
    position = Vec2(0.5f, 0.5f);
    font.MeasureTextW(text, Vec2(0, 0), &position, &size, 0, nullptr);
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(size.x, 0.0f);
    EXPECT_EQ(size.y, 0.0f);
  }
}

TEST_F(FontTest, DrawTextCenteredCentresOnThePosition) {
  // "ab" is 20 x 20 pixels, so the drawn position is half of that, 10 pixels, up and left of the
  // centre.
  font.DrawTextCenteredW(u"ab", Vec2(0.5f, 0.5f), Vec2(1, 1), 0, 0xFFFFFFFF);
  font.scale = 2.0f;
  // Scale 2 doubles the measured block, so the shift doubles to 20 pixels each way.
  font.DrawTextCenteredW(u"ab", Vec2(0.5f, 0.5f), Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(font.drawnAt.size(), 2u);
  EXPECT_FLOAT_EQ(font.drawnAt[0].x, 0.5f - 10.0f / 1024);
  EXPECT_FLOAT_EQ(font.drawnAt[0].y, 0.5f - 10.0f / 512);
  EXPECT_FLOAT_EQ(font.drawnAt[1].x, 0.5f - 20.0f / 1024);
  EXPECT_FLOAT_EQ(font.drawnAt[1].y, 0.5f - 20.0f / 512);

  // UTF-8 text is measured by its characters, not its bytes: two glyphs of 10 pixels.
  font.scale = 1.0f;
  // The three-byte sequence after "a" is one character with a 10-pixel glyph, so "ab" and this
  // text centre the same way.
  font.DrawTextCentered("a\xE3\x81\x82", Vec2(0.5f, 0.5f), Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(font.drawnAt.size(), 3u);
  EXPECT_FLOAT_EQ(font.drawnAt[2].x, 0.5f - 10.0f / 1024);
  EXPECT_FLOAT_EQ(font.drawnAt[2].y, 0.5f - 10.0f / 512);
}

TEST_F(FontTest, GlyphOffsetsComeFromTheGlyphRecord) {
  // Width 12, pre-offset 3, offset -2, so each output can be told apart from the others.
  font.AddGlyph(u'Q', 12, 3, -2);
  int32_t offset = 99;
  int32_t preOffset = 99;
  EXPECT_TRUE(font.GetGlyphOffsets(u'Q', &offset, &preOffset));
  EXPECT_EQ(offset, -2);
  EXPECT_EQ(preOffset, 3);
  EXPECT_TRUE(font.GetGlyphOffsets(u'Q', nullptr, &preOffset));  // either output may be left out
  EXPECT_TRUE(font.GetGlyphOffsets(u'Q', &offset, nullptr));
  offset = preOffset = 99;
  EXPECT_FALSE(font.GetGlyphOffsets(u'Z', &offset, &preOffset));  // no glyph: untouched
  EXPECT_EQ(offset, 99);
  EXPECT_EQ(preOffset, 99);
}

// ---------------------------------------------------------------------------------------
// Placement

TEST_F(FontTest, DrawGlyphsAlignsLinesInTheArea) {
  // Lines are 20 high, so with spacing 2 each line starts 22 below the last. verticalOffset shifts
  // every penY by 5.
  font.lineSpacing = 2;
  font.verticalOffset = 5;
  const Vec2 position(128.0f / 1024, 64.0f / 512);
  const Vec2 area(300.0f / 1024, 200.0f / 512);  // lines 20 and 40 wide, block 44 high
  struct Case {
    uint32_t flags;
    float x0, x1, top;
  } cases[] = {
      {0, 0, 0, 0},       {0x4, 140, 130, 0},    {0x8, 280, 260, 0},
      {0xC, 140, 130, 0}, {0x10, 0, 0, 78},      {0x20, 0, 0, 156},
      {0x30, 0, 0, 156},  {0x24, 140, 130, 156}, {0x443, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Place(u"ab\nabcd", 1000, position, area, c.flags, false);
    EXPECT_FLOAT_EQ(lines[0].penX, 128 + c.x0) << c.flags;
    EXPECT_FLOAT_EQ(lines[1].penX, 128 + c.x1) << c.flags;
    EXPECT_FLOAT_EQ(lines[0].penY, 64 + c.top + 5) << c.flags;
    EXPECT_FLOAT_EQ(lines[1].penY, 64 + c.top + 5 + 22) << c.flags;
    // The left bound is the leftmost line start and the bottom bound is the second line's penY
    // plus its 20-pixel height.
    EXPECT_FLOAT_EQ(font.GetBoundsMin().x, 128 + std::min(c.x0, c.x1)) << c.flags;
    EXPECT_FLOAT_EQ(font.GetBoundsMax().y, 64 + c.top + 5 + 22 + 20) << c.flags;
  }
  // The scale counts in the alignment, not in the bounds.
  font.scale = 2.0f;
  Place(u"ab\nabcd", 1000, position, area, 0x28, false);
  // Right-aligned with scale 2, each line width doubles in the alignment (40 and 80), and so does
  // the 44-pixel block height (88).
  EXPECT_FLOAT_EQ(lines[0].penX, 128 + 300 - 40);
  EXPECT_FLOAT_EQ(lines[1].penX, 128 + 300 - 80);
  EXPECT_FLOAT_EQ(lines[0].penY, 64 + 200 - 88 + 5);
}

TEST_F(FontTest, DrawGlyphsWritesTintedQuadsAtTheLetterBoxOffset) {
  LoggingGraphics gfx;
  // The letter-box offset is added to every emitted vertex, not to the pen positions or bounds.
  ScreenOffset = {7, 3};
  font.SetAtlasSize(100, 50);
  Font::GlyphData* q = font.AddGlyph(u'Q', 10, 2, 1);
  q->textureOrigin = Vec2(0.25f, 0.5f);
  font.tint[0] = 0.5f;  // red
  font.tint[3] = 0.5f;  // alpha
  // Q has pre-offset 2, so its first quad starts at x = 128 + 2 = 130. The colour 0x80FF4020 with
  // red and alpha tinted by 0.5 becomes 0x407F4020, and green and blue keep 0x40 and 0x20.
  Place(u"QQ", 1000, Vec2(128.0f / 1024, 128.0f / 512), Vec2(1, 1), 0, true, 0x80FF4020);

  // Both glyphs are on one line, so they share one draw call of 12 vertices.
  ASSERT_EQ(gfx.draws.size(), 1u);  // one batch for the line
  EXPECT_EQ(gfx.draws[0].kind, static_cast<uint32_t>(GPT_TRIANGLELIST));
  ASSERT_EQ(gfx.draws[0].vertices.size(), 12u);
  EXPECT_EQ(font.binds, (std::vector<bool>{false}));
  struct Corner {
    float x, y, u, v;
  };
  // Bottom-left, top-left, bottom-right, top-right, bottom-right, top-left.
  const Corner first[6] = {{130, 148, 0.25f, 0.9f}, {130, 128, 0.25f, 0.5f},
                           {140, 148, 0.35f, 0.9f}, {140, 128, 0.35f, 0.5f},
                           {140, 148, 0.35f, 0.9f}, {130, 128, 0.25f, 0.5f}};
  for (int i = 0; i < 12; ++i) {
    const ScreenVertex& v = gfx.draws[0].vertices[static_cast<size_t>(i)];
    const Corner& c = first[i % 6];
    const float advance = i < 6 ? 0.0f : 11.0f;  // width + offset
    // Positions add the letter-box offset (7, 3) and a half-pixel shift. Texture v runs from 0.5
    // to 0.5 + 20 / 50 = 0.9 and u from 0.25 to 0.25 + 10 / 100 = 0.35.
    EXPECT_FLOAT_EQ(v.x, 7 + c.x + advance + 0.5f) << i;
    EXPECT_FLOAT_EQ(v.y, 3 + c.y + 0.5f) << i;
    EXPECT_FLOAT_EQ(v.u, c.u) << i;
    EXPECT_FLOAT_EQ(v.v, c.v) << i;
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.color, 0x407F4020u) << i;
  }
  // The bounds leave out the letter box and include the pre-offset.
  EXPECT_FLOAT_EQ(font.GetBoundsMin().x, 130);
  // 130 + 10 + 11 = 151: the first glyph's advance plus the second glyph's width.
  EXPECT_FLOAT_EQ(font.GetBoundsMax().x, 151);
}

TEST_F(FontTest, MarkupSwitchesColourAndAtlas) {
  LoggingGraphics gfx;
  font.log = &gfx.calls;
  font.highlightColour = 0xFF00FF00;
  // The pound sign toggles between the given colour and highlightColour: a normal, b highlighted,
  // c normal again.
  font.DrawTextW(u"a\u00a3b\u00a3c", Vec2(0, 0), Vec2(1, 1), 0, 0xFF112233);
  // The toggle begins on with the first character here, so "a" is highlighted.
  font.DrawTextW(u"\u00a3a", Vec2(0, 0), Vec2(1, 1), 0, 0xFF112233);
  font.DrawTextW(u"d", Vec2(0, 0), Vec2(1, 1), 0, 0xFF112233);  // the switch starts off
  ASSERT_EQ(gfx.draws.size(), 3u);
  const auto& v = gfx.draws[0].vertices;
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(v[0].color, 0xFF112233u);
  EXPECT_EQ(v[6].color, 0xFF00FF00u);
  EXPECT_EQ(v[12].color, 0xFF112233u);
  EXPECT_EQ(gfx.draws[1].vertices[0].color, 0xFF00FF00u);
  EXPECT_EQ(gfx.draws[2].vertices[0].color, 0xFF112233u);

  struct Case {
    std::u16string text;
    std::vector<std::string> calls;
  } cases[] = {
      {u"a|b|c",
       {"BindAtlas(main)", "DrawArray(6)", "BindAtlas(alt)", "DrawArray(6)", "BindAtlas(main)",
        "DrawArray(6)"}},
      // A switch with nothing collected still binds; the switch carries to the next line.
      {u"|a\nb",
       {"BindAtlas(main)", "DrawArray(0)", "BindAtlas(alt)", "DrawArray(6)", "BindAtlas(alt)",
        "DrawArray(6)"}},
      {u"|a", {"BindAtlas(main)", "DrawArray(0)", "BindAtlas(alt)", "DrawArray(6)"}},
  };
  for (const auto& c : cases) {
    gfx.calls.clear();
    font.DrawTextW(c.text, Vec2(0, 0), Vec2(1, 1), 0, 0xFFFFFFFF);
    EXPECT_EQ(gfx.calls, c.calls);
  }
}

TEST_F(FontTest, UnderlineDrawsOneBlackQuadPerLineInOneDraw) {
  auto gfx = std::make_unique<LoggingGraphics>();
  font.underline = true;
  // The position is (128, 128) in pixels, and the two lines are 20 and 40 wide, starting at y 128
  // and 148.
  font.DrawTextW(u"ab\nabcd", Vec2(0.125f, 0.25f), Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(gfx->draws.size(), 3u);  // two lines, then the underlines
  const auto& under = gfx->draws[2].vertices;
  ASSERT_EQ(under.size(), 12u);
  ScreenVertex expected[12];
  // Each underline is a 1-pixel black untextured quad, 15 pixels below its line's top and as wide
  // as the line. Both are sent together after the lines.
  BuildQuad(Vec2(128.0f / 1024, (128 + 15.0f) / 512), Vec2(20.0f / 1024, 1.0f / 512), Vec2(0, 0),
            Vec2(1, 1), 0xFF000000, expected);
  BuildQuad(Vec2(128.0f / 1024, (148 + 15.0f) / 512), Vec2(40.0f / 1024, 1.0f / 512), Vec2(0, 0),
            Vec2(1, 1), 0xFF000000, expected + 6);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_FLOAT_EQ(under[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(under[i].y, expected[i].y) << i;
    EXPECT_EQ(under[i].color, 0xFF000000u) << i;
  }
  // Two binds, one per text line, so the underline draw binds no atlas.
  EXPECT_EQ(font.binds.size(), 2u);  // the underline binds nothing

  // Without a device nothing is drawn but the bounds are still computed.
  gfx.reset();
  font.DrawTextW(u"ab", Vec2(0.125f, 0.25f), Vec2(1, 1), 0, 0xFFFFFFFF);
  // 128 + 20: the bounds of "ab" are kept without a device, while BindAtlas is not called.
  EXPECT_FLOAT_EQ(font.GetBoundsMax().x, 148.0f);
  EXPECT_EQ(font.binds.size(), 2u);
}

TEST_F(FontTest, ScaleAndRotationTransformTheBatch) {
  graphics_test::FakeGraphics gfx;
  const Vec2 at(100.0f / 1024, 100.0f / 512);

  // The glyph spans 10 x 20 from (100, 100). Scaling by 2 about that corner maps the
  // half-pixel-shifted (100.5, 120.5) to (101, 141).
  font.scale = 2.0f;  // about the top-left of the bounds (100, 100)
  font.DrawTextW(u"a", at, Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(gfx.draws.size(), 1u);
  auto& v = gfx.draws[0].vertices;
  EXPECT_FLOAT_EQ(v[0].x, 101.0f);  // bottom-left (100.5, 120.5)
  EXPECT_FLOAT_EQ(v[0].y, 141.0f);
  EXPECT_FLOAT_EQ(v[3].x, 121.0f);  // top-right (110.5, 100.5)
  EXPECT_FLOAT_EQ(v[3].y, 101.0f);

  // A quarter turn about the centre (105, 110) makes the 10 x 20 glyph 20 wide, 10 high.
  font.scale = 1.0f;
  // Rotated by 90 about the centre (105, 110), a corner's offset (dx, dy) becomes (-dy, dx), so
  // (100.5, 100.5) goes to (95.5, 114.5).
  font.rotation = 90.0f;
  font.DrawTextW(u"a", at, Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(gfx.draws.size(), 2u);
  // The extents are collected over every vertex, so the check holds whichever vertex lands on each
  // edge.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const ScreenVertex& r : gfx.draws[1].vertices) {
    minX = std::min(minX, r.x);
    maxX = std::max(maxX, r.x);
    minY = std::min(minY, r.y);
    maxY = std::max(maxY, r.y);
  }
  EXPECT_NEAR(minX, 95.5f, 0.05f);
  EXPECT_NEAR(maxX, 115.5f, 0.05f);
  EXPECT_NEAR(minY, 104.5f, 0.05f);
  EXPECT_NEAR(maxY, 114.5f, 0.05f);
  // The top-left corner (100.5, 100.5) turns to the left-bottom.
  EXPECT_NEAR(gfx.draws[1].vertices[1].x, 95.5f, 0.05f);
  EXPECT_NEAR(gfx.draws[1].vertices[1].y, 114.5f, 0.05f);
}

TEST_F(FontTest, RenderToTextureKeepsTheAlphaOfTheTarget) {
  LoggingGraphics gfx;
  font.log = &gfx.calls;
  g_RenderToTexture = true;
  font.DrawTextW(u"a", Vec2(0, 0), Vec2(1, 1), 0, 0xFFFFFFFF);
  // Under render to texture the draw is bracketed by setting render state 10 to 7 and then back to
  // 255. Without the flag, no render state is touched.
  EXPECT_EQ(gfx.calls, (std::vector<std::string>{"SetRenderState(10, 7)", "BindAtlas(main)",
                                                 "DrawArray(6)", "SetRenderState(10, 255)"}));
  g_RenderToTexture = false;
  gfx.calls.clear();
  font.DrawTextW(u"a", Vec2(0, 0), Vec2(1, 1), 0, 0xFFFFFFFF);
  EXPECT_EQ(gfx.calls, (std::vector<std::string>{"BindAtlas(main)", "DrawArray(6)"}));
}

// Journals what the font hands it; can pad the batch towards the scratch capacity.
class RecordingEffect : public TextEffect {
 public:
  // Line, character index and the vertex count seen when OnGlyph is called.
  struct GlyphCall {
    int line, index, count;
  };
  void OnGlyph(Font*, const Font::GlyphData*, const Font::TextLine*, int lineIndex, int charIndex,
               ScreenVertex*, int* vertexCount) override {
    // The count already includes the current glyph's quad, so it reads 6 for the first glyph, then
    // 12.
    glyphCalls.push_back({lineIndex, charIndex, *vertexCount});
    // A positive padOnce replaces the count once, standing for an effect that filled the batch
    // with vertices of its own.
    if (padOnce > 0) {
      *vertexCount = padOnce;
      padOnce = 0;
    }
  }
  void OnBatch(Font*, const Vec2& boundsMin, const Vec2& boundsMax, ScreenVertex*,
               int* vertexCount) override {
    // The count and bounds are those of the batch about to be drawn.
    batchCounts.push_back(*vertexCount);
    batchMax.push_back(boundsMax);
    batchMin.push_back(boundsMin);
  }
  std::vector<GlyphCall> glyphCalls;
  std::vector<int> batchCounts;
  std::vector<Vec2> batchMin, batchMax;
  int padOnce = 0;
};

TEST_F(FontTest, TextEffectSeesEveryGlyphAndBatch) {
  graphics_test::FakeGraphics gfx;
  RecordingEffect effect;
  font.textEffect = &effect;
  font.DrawTextW(u"ab\nc", Vec2(0, 0), Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(effect.glyphCalls.size(), 3u);
  EXPECT_EQ(effect.glyphCalls[0].line, 0);
  EXPECT_EQ(effect.glyphCalls[0].count, 6);
  EXPECT_EQ(effect.glyphCalls[1].index, 1);
  EXPECT_EQ(effect.glyphCalls[1].count, 12);
  EXPECT_EQ(effect.glyphCalls[2].line, 1);
  EXPECT_EQ(effect.glyphCalls[2].index, 3);
  // One batch per line: 12 vertices for "ab", 6 for "c".
  EXPECT_EQ(effect.batchCounts, (std::vector<int>{12, 6}));
  // The bounds are those of the glyphs placed so far.
  EXPECT_FLOAT_EQ(effect.batchMax[0].x, 20.0f);
  EXPECT_FLOAT_EQ(effect.batchMax[0].y, 20.0f);
  // The bounds grow across batches: the second line's 20 pixels bring the bottom to 40.
  EXPECT_FLOAT_EQ(effect.batchMax[1].y, 40.0f);

  // A batch an effect filled up is sent before the next quad would overflow the array.
  gfx.draws.clear();
  // After "a" the count becomes three below capacity. Adding the six vertices of "b" would
  // overflow the array, so the padded batch is sent first and "b" opens a new one.
  effect.padOnce = static_cast<int>(kScratchVertexCapacity) - 3;
  font.DrawTextW(u"ab", Vec2(0, 0), Vec2(1, 1), 0, 0xFFFFFFFF);
  ASSERT_EQ(gfx.draws.size(), 2u);
  EXPECT_EQ(gfx.draws[0].vertices.size(), kScratchVertexCapacity - 3);
  EXPECT_EQ(gfx.draws[1].vertices.size(), 6u);
  // b sits 10 pixels after a, plus the half-pixel shift.
  EXPECT_EQ(gfx.draws[1].vertices[0].x, 10.5f);  // b
}

// Remembers the arguments of every build.
class RebuiltFont : public TestFont {
 public:
  // Records the arguments in one string and always reports success, so Reload's second build can
  // be compared with the first.
  bool Build(const std::string& face, int32_t width, int32_t height, int32_t weight,
             int32_t charSet, bool shadow) override {
    builds.push_back(face + " " + std::to_string(width) + "x" + std::to_string(height) + " w" +
                     std::to_string(weight) + " c" + std::to_string(charSet) +
                     (shadow ? " shadow" : ""));
    return true;
  }
  std::vector<std::string> builds;
};

TEST_F(FontTest, ReloadBuildsTheFontAgainWithWhatItWasMadeWith) {
  // Shadows the fixture's font, so only this font's builds are recorded.
  RebuiltFont font;
  // Setup builds once. Reload must repeat the same face, size, weight, character set and shadow
  // flag, and the getters keep reporting them.
  font.Setup("Verdana", 8, 16, 700, 2, true);
  ASSERT_EQ(font.builds.size(), 1u);
  EXPECT_TRUE(font.Reload());
  EXPECT_EQ(font.builds, (std::vector<std::string>{"Verdana 8x16 w700 c2 shadow",
                                                   "Verdana 8x16 w700 c2 shadow"}));
  EXPECT_EQ(font.GetFace(), "Verdana");
  EXPECT_EQ(font.GetHeight(), 16);
  EXPECT_EQ(font.GetWeight(), 700);
}

}  // namespace
