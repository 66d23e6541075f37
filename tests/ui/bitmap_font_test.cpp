/*
 * Tests BitmapFont, which reads a Lua file naming an atlas image, line offsets and a table of
 * glyph records, then builds glyph data from them. The fixture writes the file into a temporary
 * folder that is also the working folder and registers fake atlas images by name. The tests cover
 * how glyph records are parsed and how duplicates, markup and bad entries are handled, how failed
 * loads are reported and kept out of FontManager, how the alternate atlas is bound and what Reload
 * keeps. A second fixture uses the real device to check that a redrawn atlas's new size takes
 * effect on Reload.
 */
#include "ui/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/dx8_fixture.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"

namespace {

using testing_support::DebugCapture;
using testing_support::TempDir;

class BitmapFontTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    graphics.AddImage("atlas.png", 256, 128);
    graphics.AddImage("alt.png", 256, 128);
  }
  // Data paths are lower-cased before lookup: the file is named relative to the folder.
  std::string Write(const std::string& lua) {
    dir.Write("font.lua", lua);
    return "font.lua";
  }

  graphics_test::FakeGraphics graphics;
  TempDir dir;
  // Members are built in the order they are declared, so dir must come before cwd, which needs
  // dir's path.
  testing_support::ScopedWorkingFolder cwd{dir.path()};
  DebugCapture log;
};

TEST_F(BitmapFontTest, LoadReadsTheAtlasAndTheGlyphTable) {
  BitmapFont font("Digits");
  ASSERT_TRUE(font.Create(Write(R"(
    Img = "atlas.png"
    Offset = 4.7
    PreOffset = 2
    Font = {
      { Glyph = "A", x = 64, y = 32, w = 16, h = 30, Offset = 1, PreOffset = -2,
        u1 = 3, v1 = 4, u2 = 10, v2 = 20 },
      { Glyph = "\195\132", w = 8, h = 20 },       -- the first byte, sign-extended
      { GlyphID = 196, w = 9, h = 10 },
      { Glyph = "B", GlyphID = 67, w = 5, h = 5 },  -- Glyph wins
      { Glyph = "A", w = 99, h = 5 },               -- the first record of a code counts
      { Glyph = "|", w = 7, h = 5 },                -- markup characters keep their records
      { GlyphID = 0, w = 7, h = 5 },                -- no code: dropped
      "not a table",
    }
  )"), 0, 0, false, false, 900));

  EXPECT_EQ(font.GetAtlasWidth(), 256);
  EXPECT_EQ(font.GetAtlasHeight(), 128);
  // Offset 4.7 becomes a line spacing of 4, and PreOffset becomes the vertical offset.
  EXPECT_EQ(font.lineSpacing, 4);
  EXPECT_EQ(font.verticalOffset, 2);
  EXPECT_EQ(font.GetHeight(), 30);  // the tallest glyph
  // The line height is the tallest glyph, 30 pixels, divided by the 768-pixel screen height.
  EXPECT_FLOAT_EQ(font.GetLineHeight(), 30.0f / 768.0f);

  const Font::GlyphData* a = font.FindGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 16);
  EXPECT_EQ(a->offset, 1);
  EXPECT_EQ(a->preOffset, -2);
  EXPECT_FALSE(a->pending);
  // Origin (64, 32) in a 256 x 128 atlas is (0.25, 0.25), and width 16 becomes 16/256.
  EXPECT_FLOAT_EQ(a->textureOrigin.x, 0.25f);
  EXPECT_FLOAT_EQ(a->textureOrigin.y, 0.25f);
  EXPECT_FLOAT_EQ(a->textureSize.x, 16.0f / 256.0f);
  // The cell comes from u1..u2 and v1..v2: it starts at 3, is 10 - 3 = 7 wide and 20 - 4 = 16
  // tall.
  EXPECT_EQ(a->cellX, 3);
  EXPECT_EQ(a->cellWidth, 7);
  EXPECT_EQ(a->cellHeight, 16);

  ASSERT_NE(font.FindGlyph(0xFFC3), nullptr);
  EXPECT_EQ(font.FindGlyph(0xFFC3)->width, 8);
  ASSERT_NE(font.FindGlyph(196), nullptr);
  EXPECT_EQ(font.FindGlyph(196)->width, 9);
  ASSERT_NE(font.FindGlyph('B'), nullptr);
  EXPECT_EQ(font.FindGlyph('C'), nullptr);
  EXPECT_TRUE(font.FindGlyph('|')->control);
  EXPECT_EQ(font.FindGlyph('|')->width, 0);
  EXPECT_EQ(font.GetGlyphCount(), 6u);  // A, 0xFFC3, 196, B and the two markup records
}

TEST_F(BitmapFontTest, FailedLoadsAreReportedAndDoNotTakeTheName) {
  BitmapFont broken("Broken");
  const std::string brokenPath = Write("Img = ");
  EXPECT_FALSE(broken.Create(brokenPath, 0, 0, false, false, 900));
  // The message names the path that failed, so a test can tell which file was meant.
  EXPECT_NE(log.text().find("Unable to load font file " + brokenPath), std::string::npos);

  log.clear();
  BitmapFont missing("Missing");
  EXPECT_FALSE(missing.Load(Write(R"(Img = "nowhere.png" Font = { { Glyph = "A", w = 5 } })")));
  // Load gives up before the glyph table when the atlas image is missing, and it logs nothing
  // itself; FontManager adds its own message below.
  EXPECT_EQ(missing.FindGlyph('A'), nullptr);  // the glyphs are not read without an atlas
  EXPECT_EQ(log.text().find("Unable"), std::string::npos);  // no message of its own

  FontManager& fonts = FontManager::Instance();
  EXPECT_EQ(fonts.AddBitmapFont("Missing", "font.lua"), nullptr);
  EXPECT_NE(log.text().find("Unable to load bitmap font Missing"), std::string::npos);
  EXPECT_EQ(fonts.Find("Missing"), nullptr);

  Font* good = fonts.AddBitmapFont("Good", Write(R"(Img = "atlas.png")"));
  ASSERT_NE(good, nullptr);
  // Lookup by name ignores case and returns the font already registered without reading the new
  // path.
  EXPECT_EQ(fonts.AddBitmapFont("good", "elsewhere.lua"), good);
  // FontManager is a singleton that outlives the test, so the font is removed to keep later tests
  // from finding it.
  fonts.Remove("Good");
}

TEST_F(BitmapFontTest, TheAlternateAtlasIsBoundOnlyWhenThereIsOne) {
  BitmapFont plain("Plain");
  ASSERT_TRUE(plain.Load(Write(R"(Img = "atlas.png")")));
  // With no AltImg, asking for the alternate atlas binds the main atlas.
  plain.BindAtlas(true);
  EXPECT_EQ(graphics.bound, plain.GetAtlas());

  BitmapFont two("Two");
  ASSERT_TRUE(two.Load(Write(R"(Img = "atlas.png" AltImg = "alt.png")")));
  ASSERT_NE(two.GetAltAtlas(), nullptr);
  two.BindAtlas(true);
  EXPECT_EQ(graphics.bound, two.GetAltAtlas());
  two.BindAtlas(false);
  EXPECT_EQ(graphics.bound, two.GetAtlas());
}

TEST_F(BitmapFontTest, ReloadKeepsKnownGlyphsAndAddsNewOnes) {
  BitmapFont font("F");
  ASSERT_TRUE(font.Load(Write(R"(Img = "atlas.png" Font = { { Glyph = "A", w = 5, h = 5 } })")));
  Write(R"(Img = "atlas.png" Font = { { Glyph = "A", w = 50, h = 5 }, { Glyph = "B", w = 6, h = 5 } })");
  ASSERT_TRUE(font.Reload());
  // A glyph the font already holds keeps its old width of 5 rather than the reloaded 50, while B,
  // new to this file, is added.
  EXPECT_EQ(font.FindGlyph('A')->width, 5);
  ASSERT_NE(font.FindGlyph('B'), nullptr);
  EXPECT_EQ(font.GetFilePath(), "font.lua");
}

// On the real device an atlas redrawn at another size and reloaded gives its new size at
// once, and glyphs new to the reload are cut from the new atlas.
class BitmapFontAtlasTest : public dx8_test::Dx8Test {
 protected:
  TempDir dir;
  testing_support::ScopedWorkingFolder cwd{dir.path()};
};

TEST_F(BitmapFontAtlasTest, AReloadTakesTheRedrawnAtlasSize) {
  StartDevice();
  dir.Write("atlas.tga", dx8_test::Tga(32, 32, {}));
  dir.Write("alt.tga", dx8_test::Tga(32, 32, {}));
  dir.Write("font.lua",
            R"(Img = "atlas.tga" AltImg = "alt.tga" Font = { { Glyph = "A", w = 16, h = 16 } })");
  BitmapFont font("F");
  ASSERT_TRUE(font.Load("font.lua"));
  EXPECT_EQ(font.GetAtlasWidth(), 32);

  dir.Write("atlas.tga", dx8_test::Tga(64, 64, {}));
  dir.Write("alt.tga", dx8_test::Tga(64, 64, {}));
  dir.Write("font.lua", R"(Img = "atlas.tga" AltImg = "alt.tga"
    Font = { { Glyph = "A", w = 16, h = 16 }, { Glyph = "B", x = 32, y = 16, w = 16, h = 16 } })");
  // An alternate atlas whose resource was unloaded is read again the same way.
  res::ResMan::Instance().UnloadResource("alt.tga");
  ASSERT_TRUE(font.Reload());
  EXPECT_EQ(font.GetAtlasWidth(), 64);
  EXPECT_EQ(font.GetAtlasHeight(), 64);
  ASSERT_NE(font.GetAltAtlas(), nullptr);
  EXPECT_EQ(font.GetAltAtlas()->GetWidth(), 64);
  const Font::GlyphData* b = font.FindGlyph('B');
  ASSERT_NE(b, nullptr);
  // In the 64 x 64 atlas, origin (32, 16) is (0.5, 0.25), and width 16 is 0.25.
  EXPECT_FLOAT_EQ(b->textureOrigin.x, 0.5f);
  EXPECT_FLOAT_EQ(b->textureOrigin.y, 0.25f);
  EXPECT_FLOAT_EQ(b->textureSize.x, 0.25f);
}

TEST_F(BitmapFontTest, LinesAreTheTallestGlyphPlusTheSpacingApart) {
  BitmapFont font("F");
  ASSERT_TRUE(font.Load(Write(R"(
    Img = "atlas.png"
    Offset = 4
    Font = { { Glyph = "A", w = 10, h = 20 }, { Glyph = "B", w = 10, h = 12 } }
  )")));
  font.DrawTextW(u"A\nB", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
  ASSERT_EQ(graphics.draws.size(), 2u);  // one batch per line
  const float firstTop = graphics.draws[0].vertices[1].y;
  const float secondTop = graphics.draws[1].vertices[1].y;
  // The tallest glyph is 20 pixels and Offset adds 4, so the second line starts 24 pixels lower,
  // even though B is only 12 tall.
  EXPECT_FLOAT_EQ(secondTop - firstTop, 24.0f);
  EXPECT_EQ(graphics.draws[0].texture, font.GetAtlas());
}

}  // namespace
