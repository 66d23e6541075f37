// The rasterising font over the recording device and the real font engine: its cells, the
// reuse of cells when all are taken, what the glyphs put into the texture, and its drawing.
#include "graphics/dx8_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dx8_fixture.h"

namespace {

using dx8_test::Dx8Test;

class DX8FontTest : public Dx8Test {
 protected:
  void SetUp() override {
    Dx8Test::SetUp();
    StartDevice();
  }
  void TearDown() override {
    font.reset();
    Dx8Test::TearDown();
  }
  DX8Font& Make(int32_t height, bool border = false) {
    font = std::make_unique<DX8Font>("test");
    font->border = border;
    EXPECT_TRUE(font->Build("Verdana", 0, height, 500, 0, false));
    fake.ClearJournal();
    return *font;
  }
  // The texture's 16-bit texels, read through a lock of the top level.
  std::vector<uint16_t> Texels() {
    std::vector<uint16_t> out(1024 * 1024);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(font->GetTexture()->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 1024; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          y * locked.Pitch);
      std::copy(row, row + 1024, out.begin() + y * 1024);
    }
    font->GetTexture()->UnlockRect(0);
    return out;
  }
  static void SetTime(float seconds) { GameClock::Instance().totalTime = seconds; }

  std::unique_ptr<DX8Font> font;
};

TEST_F(DX8FontTest, ATwentyPixelFontHas784CellsAndStartsBottomRight) {
  font = std::make_unique<DX8Font>("test");
  ASSERT_TRUE(font->Build("Verdana", 0, 20, 500, 0, false));
  EXPECT_EQ(fake.Count("CreateTexture", {1024, 1024, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED}), 1);
  EXPECT_EQ(font->GetCellSize(), 36);
  EXPECT_EQ(font->GetFreeCellCount(), 784u);
  EXPECT_EQ(font->GetAtlasWidth(), 1024);

  Font::GlyphData* a = font->FindGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->cellX, 972);
  EXPECT_EQ(a->cellY, 972);
  EXPECT_TRUE(a->pending);
  EXPECT_EQ(font->FindGlyph('A' + 0x10000), a);  // codes are 16-bit
  EXPECT_EQ(font->GetPendingCount(), 1);
  EXPECT_EQ(font->FindGlyph('B')->cellY, 936);  // the list runs column by column

  // Building again starts with an empty cache.
  ASSERT_TRUE(font->Build("Verdana", 0, 20, 500, 0, false));
  EXPECT_EQ(font->GetGlyphCount(), 2u);  // only the two markup records
  EXPECT_EQ(font->GetFreeCellCount(), 784u);
}

TEST_F(DX8FontTest, AHeightOfZeroIsRefused) {
  font = std::make_unique<DX8Font>("flat");
  EXPECT_FALSE(font->Build("Verdana", 0, 0, 500, 0, false));
  EXPECT_TRUE(Logged("Unable to build font Verdana of height 0"));
  EXPECT_EQ(fake.Count("CreateTexture"), 0);
  EXPECT_EQ(font->FindGlyph('A'), nullptr);
  ASSERT_TRUE(g->BeginFrame());
  font->DrawTextW(u"A", Vec2(0.1f, 0.1f), Vec2(0.5f, 0.5f), 0, 0xFFFFFFFF);
  g->EndFrame();
  EXPECT_EQ(fake.Count("DrawPrimitive"), 0);
}

TEST_F(DX8FontTest, AFullCacheReusesTheYoungestGlyphThatIsNotFromThisFrame) {
  DX8Font& f = Make(284);  // cells of 511 pixels: four of them
  ASSERT_EQ(f.GetFreeCellCount(), 4u);
  for (char16_t c : {u'A', u'B', u'C', u'D'}) {
    SetTime(static_cast<float>(c - u'A' + 1));
    ASSERT_NE(f.FindGlyph(c), nullptr);
  }
  const int32_t cellOfC = f.FindGlyph('C')->cellX * 2 + f.FindGlyph('C')->cellY;
  Font::GlyphData* e = f.FindGlyph('E');  // at time 4: C is the youngest older than 0.01 s
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->cellX * 2 + e->cellY, cellOfC);
  EXPECT_EQ(e->code, u'E');
  EXPECT_TRUE(e->pending);
  EXPECT_EQ(f.FindGlyph('F')->code, u'F');  // takes B
  EXPECT_EQ(f.FindGlyph('G')->code, u'G');  // takes A
  // Only glyphs of this frame are left; the markup records are never given away.
  EXPECT_EQ(f.FindGlyph('H'), nullptr);
  ASSERT_NE(f.FindGlyph(Font::kHighlightChar), nullptr);
  EXPECT_TRUE(f.FindGlyph(Font::kHighlightChar)->control);
  EXPECT_TRUE(f.FindGlyph(Font::kAltAtlasChar)->control);
}

TEST_F(DX8FontTest, GlyphsBecomeWhiteTexelsWithCoverageAlphaInsideTheirCells) {
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "outline" : "plain");
    DX8Font& f = Make(20, border);
    Font::GlyphData* h = f.FindGlyph('H');
    f.PrepareGlyphs(true);
    EXPECT_FALSE(h->pending);
    EXPECT_EQ(f.GetPendingCount(), 0);
    EXPECT_GT(h->width, 5);
    EXPECT_LE(h->width, f.GetCellSize());
    EXPECT_LE(h->height, f.GetCellSize());
    EXPECT_FLOAT_EQ(h->textureSize.x, h->width / 1024.0f);
    EXPECT_GE(fake.Count("AddDirtyRect"), 1);

    const std::vector<uint16_t> texels = Texels();
    int inked = 0, outlined = 0, outside = 0;
    for (int y = 0; y < 1024; ++y) {
      for (int x = 0; x < 1024; ++x) {
        const uint16_t t = texels[y * 1024 + x];
        if (t == 0) continue;
        const bool inCell = x >= h->cellX && x < h->cellX + f.GetCellSize() && y >= h->cellY &&
                            y < h->cellY + f.GetCellSize();
        if (!inCell) ++outside;
        if (t == 0xF000) {
          ++outlined;
        } else {
          EXPECT_EQ(t & 0x0FFF, 0x0FFF);  // white, the coverage in the alpha
          ++inked;
        }
      }
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
    if (border) {
      EXPECT_GT(outlined, 20);  // ink-free neighbours of ink become opaque black
    } else {
      EXPECT_EQ(outlined, 0);
    }
  }
}

TEST_F(DX8FontTest, AFailedLockKeepsTheGlyphsPendingForTheNextPass) {
  DX8Font& f = Make(20);
  Font::GlyphData* h = f.FindGlyph('H');
  fake.QueueResults("LockRect", {D3DERR_INVALIDCALL});
  f.PrepareGlyphs(true);
  EXPECT_TRUE(Logged("Unable to lock rect!"));
  EXPECT_TRUE(h->pending);
  Font::GlyphData* i = f.FindGlyph('I');
  f.PrepareGlyphs(true);
  EXPECT_FALSE(h->pending);
  EXPECT_FALSE(i->pending);
}

TEST_F(DX8FontTest, CharactersNeitherFontHoldsAreLoggedOnlyAtOrBelow255) {
  DX8Font& f = Make(20);
  f.FindGlyph(0x01);
  f.FindGlyph(0xE000);  // private use: not listed, but above 255
  f.PrepareGlyphs(true);
  EXPECT_TRUE(Logged("Unable to find support for glyph 1 in either font!"));
  EXPECT_FALSE(Logged("glyph 57344"));
}

TEST_F(DX8FontTest, APassLargerThanTheBitmapLeavesNoGlyphBlank) {
  DX8Font& f = Make(10);  // 3,136 cells, but one bitmap holds some 2,850 glyphs
  std::vector<Font::GlyphData*> letters;
  for (char16_t c = 0x100; c < 0x100 + 3000; ++c) {
    Font::GlyphData* glyph = f.FindGlyph(c);
    ASSERT_NE(glyph, nullptr);
    // Cyrillic capitals: letters every shipped face draws with ink.
    if (c >= 0x410 && c < 0x430) letters.push_back(glyph);
  }
  f.PrepareGlyphs(true);
  const std::vector<uint16_t> texels = Texels();
  for (Font::GlyphData* glyph : letters) {
    EXPECT_FALSE(glyph->pending);
    int ink = 0;
    for (int y = glyph->cellY; y < glyph->cellY + glyph->height; ++y) {
      for (int x = glyph->cellX; x < glyph->cellX + glyph->width; ++x) ink += texels[y * 1024 + x] != 0;
    }
    EXPECT_GT(ink, 0) << "glyph " << glyph->code;
  }
}

TEST_F(DX8FontTest, TheDropShadowIsDrawnFirstInBlackThreePixelsLeftAndDown) {
  font = std::make_unique<DX8Font>("shadowed");
  ASSERT_TRUE(font->Build("Verdana", 0, 20, 500, 0, true));
  ASSERT_TRUE(g->BeginFrame());
  fake.ClearJournal();
  font->DrawTextW(u"H", Vec2(0.5f, 0.5f), Vec2(0.0f, 0.5f), 0, 0xFFFFFFFF);  // no width
  EXPECT_TRUE(fake.draws().empty());
  font->DrawTextW(u"H", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), 0, 0xFF80FF80);
  g->EndFrame();
  ASSERT_EQ(fake.draws().size(), 2u);
  const auto shadow = fake.draws()[0].VertexAs<ScreenVertex>(1);
  const auto text = fake.draws()[1].VertexAs<ScreenVertex>(1);
  EXPECT_EQ(shadow.color, 0xFF000000u);
  EXPECT_EQ(text.color, 0xFF80FF80u);
  EXPECT_FLOAT_EQ(text.x - shadow.x, 3.0f);
  EXPECT_FLOAT_EQ(shadow.y - text.y, 3.0f);
  // The font's texture is bound, stage 1 off, no alpha test.
  EXPECT_GE(fake.Count("SetTextureStageState", {1, D3DTSS_COLOROP, D3DTOP_DISABLE}), 1);
  EXPECT_GE(fake.Count("SetRenderState", {D3DRS_ALPHATESTENABLE, 0}), 1);
}

}  // namespace
