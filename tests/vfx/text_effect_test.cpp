/*
 * The tests check SimpleTextSFX, a fixed pool of floating texts drawn with a font looked up by
 * name in the FontManager singleton. The fixture registers a fake font that measures every text as
 * 0.2 by 0.1 and records each draw, and it removes that font in TearDown so no later test finds
 * it. The tests trace the rise, fade and centring numbers, show that a full pool drops new texts
 * and reuses freed slots, and show that an unresolved font makes every call a no-op.
 */
#include "vfx/text_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/string_util.h"
#include "graphics/fake_graphics.h"
#include "graphics/font.h"
#include "ui/font_manager.h"

namespace {

using vfx::SimpleTextSFX;

// Measures every text as 0.2 by 0.1 and keeps what it draws.
class TextEffectFont : public Font {
 public:
  // Each Drawn entry records one DrawTextW call: the text as UTF-8, the position and the colour.
  struct Drawn {
    std::string text;
    Vec2 position;
    uint32_t colour;
  };
  explicit TextEffectFont(const std::string& name) : Font(name) {}
  bool Build(const std::string&, int32_t, int32_t, int32_t, int32_t, bool) override { return true; }
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2&, uint32_t,
                 uint32_t colour, uint32_t) override {
    drawn.push_back({util::WideToUtf8(text), position, colour});
  }
  void MeasureTextW(const std::u16string&, const Vec2&, Vec2*, Vec2* size, uint32_t flags,
                    int*) override {
    // The test stores the flags so it can check which measuring flags ShowText passes.
    measureFlags = flags;
    *size = Vec2(0.2f, 0.1f);
  }
  void BindAtlas(bool) override {}

  std::vector<Drawn> drawn;
  uint32_t measureFlags = 0;
};

class TextEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = std::make_unique<TextEffectFont>("RiseFont");
    font_ = made.get();
    FontManager::Instance().Add("RiseFont", std::move(made));
  }
  void TearDown() override { FontManager::Instance().Remove("RiseFont"); }

  graphics_test::FakeGraphics gfx_;
  TextEffectFont* font_ = nullptr;
};

TEST_F(TextEffectTest, TextsRiseFadeAndExpire) {
  // Judging by the updates below, the third argument is each text's lifetime in seconds and the
  // fourth is the pool size.
  SimpleTextSFX texts(nullptr, "risefont", 2.0f, 4, true);  // names fold case
  ASSERT_EQ(texts.GetFont(), font_);
  // An empty text takes no slot.
  texts.ShowText(u"", Vec2(0.5f, 0.5f), 0xFF00FF00);
  EXPECT_EQ(texts.GetActive(), 0);
  texts.ShowText(u"+10", Vec2(0.5f, 0.5f), 0xFF00FF00);
  EXPECT_EQ(texts.GetActive(), 1);
  EXPECT_EQ(font_->measureFlags, 64u);

  texts.Update(0.5f);  // a quarter of its life
  texts.Render(Vec2(0.1f, 0.0f), 2.0f);
  ASSERT_EQ(font_->drawn.size(), 1u);
  const auto& d = font_->drawn[0];
  EXPECT_EQ(d.text, "+10");
  // y: 0.5 - 0.25 x 0.1 x 2 - 2 x 0.05 = 0.35; x: 0.5 - 2 x 0.1 = 0.3; then (p - o) x 2.
  EXPECT_NEAR(d.position.x, 0.4f, 1e-5f);
  EXPECT_NEAR(d.position.y, 0.7f, 1e-5f);
  EXPECT_EQ(d.colour, 0xBF00FF00u);  // alpha 0.75 x 255 truncated

  // With fading, rising and centring all off, the text is drawn at its own place in its own
  // colour.
  texts.fades = false;
  texts.rises = false;
  texts.centred = false;
  texts.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(font_->drawn.back().position.y, 0.5f, 1e-6f);
  EXPECT_EQ(font_->drawn.back().colour, 0xFF00FF00u);

  // 0.5 + 1.6 = 2.1 seconds, which exceeds the 2 second lifetime, so the slot frees and nothing is
  // drawn.
  texts.Update(1.6f);  // past the end
  EXPECT_EQ(texts.GetActive(), 0);
  font_->drawn.clear();
  texts.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(font_->drawn.empty());
}

TEST_F(TextEffectTest, AFullPoolDropsTheTextAndFreedSlotsComeBack) {
  SimpleTextSFX texts(nullptr, "RiseFont", 1.0f, 2, false);
  texts.ShowText(u"a", Vec2(0.0f, 0.0f), 0xFFFFFFFF);
  texts.ShowText(u"b", Vec2(0.0f, 0.0f), 0xFFFFFFFF);
  // With both slots of the pool taken, the third text is dropped rather than overwriting one.
  texts.ShowText(u"c", Vec2(0.0f, 0.0f), 0xFFFFFFFF);
  EXPECT_EQ(texts.GetActive(), 2);
  std::vector<std::u16string> shown;
  for (int i = 0; i < 2; ++i) shown.push_back(texts.GetSlot(i).text);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"b", u"a"}));  // the cursor starts past 0
  // 1.5 seconds outlives the 1 second lifetime, so both slots free up.
  texts.Update(1.5f);
  texts.ShowTextKey("no.such.key", Vec2(0.0f, 0.0f), 0xFFFFFFFF);  // the key itself
  EXPECT_EQ(texts.GetActive(), 1);
  // The freed slot is reused, and the next write lands in slot 1.
  EXPECT_EQ(texts.GetSlot(1).text, u"no.such.key");
  // An empty key shows nothing, like an empty text.
  texts.ShowTextKey("", Vec2(0.0f, 0.0f), 0xFFFFFFFF);
  EXPECT_EQ(texts.GetActive(), 1);
}

TEST_F(TextEffectTest, WithoutAFontNothingIsShown) {
  // The font name does not resolve, so GetFont is null. ShowText then adds nothing and Render
  // draws nothing.
  SimpleTextSFX texts(nullptr, "NoSuchFont", 1.0f, 2, true);
  EXPECT_EQ(texts.GetFont(), nullptr);
  texts.ShowText(u"x", Vec2(0.0f, 0.0f), 0xFFFFFFFF);
  EXPECT_EQ(texts.GetActive(), 0);
  texts.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(font_->drawn.empty());
}

}  // namespace
