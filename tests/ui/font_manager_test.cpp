#include "ui/font_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/string_util.h"
#include "core/screen_metrics.h"

namespace {

// Remembers what it was asked to draw.
class RecordingFont : public Font {
 public:
  struct Drawn {
    std::string text;
    Vec2 position;
    uint32_t colour;
  };
  explicit RecordingFont(const std::string& name) : Font(name) {}
  bool Build(const std::string&, int32_t, int32_t, int32_t, int32_t, bool) override { return true; }
  void DrawText(const std::u16string& text, const Vec2& position, const Vec2&, uint32_t,
                uint32_t colour) override {
    drawn.push_back({util::WideToUtf8(text), position, colour});
  }
  Vec2 MeasureWrappedText(const std::u16string&, float) override { return Vec2(); }
  void BindTexture(int32_t) override {}
  bool OnSetup() override {
    ++setups;
    return true;
  }

  std::vector<Drawn> drawn;
  int setups = 0;
};

class FontManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FontManager::Instance().RenderQueuedText();
    FontManager::Instance().Clear();
  }
};

TEST_F(FontManagerTest, QueuedTextsAreDrawnOnceInOrderWithTheirColour) {
  FontManager& fonts = FontManager::Instance();
  auto made = std::make_unique<RecordingFont>("SmallFont");
  RecordingFont* font = made.get();
  ASSERT_TRUE(fonts.Add("SmallFont", std::move(made)));
  EXPECT_EQ(fonts.Find("smallfont"), font);  // names are case-folded
  EXPECT_EQ(fonts.Find("bigfont"), nullptr);

  fonts.DrawTextAt(Vec2(0.1f, 0.2f), font, "%d%% of %s", 50, "100%s");
  fonts.textColour = 0xAFFFFFFF;
  fonts.DrawTextAt(Vec2(0.3f, 0.4f), font, "%s", "second");
  fonts.DrawTextAt(Vec2(0.5f, 0.5f), nullptr, "%s", "no font: dropped");
  fonts.RenderQueuedText();
  fonts.RenderQueuedText();

  ASSERT_EQ(font->drawn.size(), 2u);
  EXPECT_EQ(font->drawn[0].text, "50% of 100%s");
  EXPECT_FLOAT_EQ(font->drawn[0].position.y, 0.2f);
  EXPECT_EQ(font->drawn[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(font->drawn[1].text, "second");
  EXPECT_EQ(font->drawn[1].colour, 0xAFFFFFFFu);
  EXPECT_EQ(fonts.textColour, 0xFFFFFFFFu);  // white again after drawing
}

TEST_F(FontManagerTest, FontBaseKnowsItsControlCharactersAndLineHeight) {
  RecordingFont font("f");
  ASSERT_NE(font.FindGlyph(163), nullptr);
  EXPECT_TRUE(font.FindGlyph(124)->control);
  EXPECT_NE(font.FindGlyph(124 + 65536), nullptr);  // codes are 16-bit
  EXPECT_EQ(font.FindGlyph('A'), nullptr);

  ScreenMetricsValues saved = ScreenMetrics;
  SetScreenMetrics(1024, 768);
  font.Setup("Arial", 6, 12, false, true, 500);
  EXPECT_FLOAT_EQ(font.GetLineHeight(), 0.015625f);
  ScreenMetrics = saved;

  EXPECT_TRUE(font.RestoreDeviceObjects());
  EXPECT_EQ(font.setups, 2);
  EXPECT_EQ(font.GetFace(), "Arial");
  EXPECT_EQ(font.GetHeight(), 12);
  EXPECT_EQ(font.GetWeight(), 500);
}

}  // namespace
