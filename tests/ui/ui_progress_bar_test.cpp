/*
 * Checks the progress bar on the fake device: how Progress and the type keys are read and clamped,
 * which of the empty and full pictures draw and over what part, how the fade types scale the full
 * picture's alpha, and which keys a save writes. The bar spans 100 to 500 pixels across, so quad
 * extents and texture u can be checked against the progress value.
 */
#include "ui/ui_progress_bar.h"

#include <gtest/gtest.h>

#include "panel_table_fixture.h"

namespace {

using ui::UIProgress;

class ProgressBarTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    gfx_.AddImage("full.png", 100, 20);
    gfx_.AddImage("empty.png", 100, 20);
  }
  std::unique_ptr<UIProgress> Bar(const std::string& extra) {
    return Build<UIProgress>(
        "{ Type = 'progress', Name = 'Bar', Pos = {0.1, 0.1}, Size = {0.4, 0.1}, "
        "ProgressFull = 'full.png', ProgressEmpty = 'empty.png', " +
        extra + " }");
  }
};

TEST_F(ProgressBarTest, ProgressIsClampedAndTypeComesFromTheTable) {
  auto bar = Bar("Progress = 1.7");
  ASSERT_NE(nullptr, bar);
  // Progress 1.7 from the table clamps to 1; SetProgress clamps -0.5 up to 0.
  EXPECT_EQ(1.0f, bar->progress);
  bar->SetProgress(-0.5f);
  EXPECT_EQ(0.0f, bar->progress);
  // Neither ProgressType nor HorizProgress: vertical.
  EXPECT_EQ(UIProgress::kVert, bar->progressType);
  EXPECT_EQ(UIProgress::kHorz, Bar("HorizProgress = true")->progressType);
  EXPECT_EQ(UIProgress::kFadeVert, Bar("ProgressType = 'FADE_VERT'")->progressType);
  // An unknown ProgressType name falls back to horizontal, not to the vertical default.
  EXPECT_EQ(UIProgress::kHorz, Bar("ProgressType = 'diagonal'")->progressType);
  EXPECT_EQ(ui::kTypeProgress, bar->GetType());
}

TEST_F(ProgressBarTest, HorzBarDrawsTheFullPictureOnlyOverTheFilledPart) {
  auto bar = Bar("ProgressType = 'horz'");
  bar->Render(false);
  // At 0 the filled part has no width: the empty picture alone.
  EXPECT_EQ((std::vector<std::string>{"empty.png"}), DrawnNames());

  gfx_.draws.clear();
  bar->SetProgress(1.0f);
  bar->Render(false);
  // The empty picture is drawn first and the full one over it.
  ASSERT_EQ((std::vector<std::string>{"empty.png", "full.png"}), DrawnNames());
  // Whole: the full quad spans the bar (100 to 500 pixels) with the whole texture.
  const auto& whole = gfx_.draws[1].vertices;
  float maxX = 0.0f;
  float maxU = 0.0f;
  for (const auto& v : whole) {
    maxX = std::max(maxX, v.x);
    maxU = std::max(maxU, v.u);
  }
  EXPECT_NEAR(500.0f, maxX, 1.0f);
  EXPECT_NEAR(1.0f, maxU, 1e-4f);

  gfx_.draws.clear();
  bar->SetProgress(0.25f);
  bar->Render(false);
  ASSERT_EQ(2u, gfx_.draws.size());
  maxX = 0.0f;
  maxU = 0.0f;
  for (const auto& v : gfx_.draws[1].vertices) {
    maxX = std::max(maxX, v.x);
    maxU = std::max(maxU, v.u);
  }
  EXPECT_NEAR(200.0f, maxX, 1.0f);  // a quarter of 400 pixels from 100
  // u follows progress, so the full picture is cropped to the filled part, not squeezed into it.
  EXPECT_NEAR(0.25f, maxU, 1e-3f);
}

TEST_F(ProgressBarTest, FadeScalesTheFullAlphaAndFlipFadeDefaultsToFlipped) {
  auto bar = Bar("ProgressType = 'fade', Flipped = true, Progress = 0.25");
  // Flipped given on a fade type sets flipFade.
  EXPECT_TRUE(bar->flipFade);
  bar->Render(false);
  ASSERT_EQ(2u, gfx_.draws.size());
  // q = 1 - 0.25: alpha 255 * 0.75 truncated.
  EXPECT_EQ(191u, gfx_.draws[1].vertices[0].color >> 24);
  // The empty picture keeps full alpha; only the full one fades.
  EXPECT_EQ(255u, gfx_.draws[0].vertices[0].color >> 24);
}

TEST_F(ProgressBarTest, SavedKeysWriteFlipFadeOnlyForFadeTypes) {
  auto horz = Bar("ProgressType = 'horz', Flipped = true, Progress = 0.5");
  std::string text = Saved(*horz);
  EXPECT_NE(std::string::npos, text.find("ProgressEmpty = \"empty.png\""));
  EXPECT_NE(std::string::npos, text.find("HorizProgress = 1"));
  EXPECT_NE(std::string::npos, text.find("Flipped = 1"));
  // Flipped is written for a horizontal bar, FlipFade is not.
  EXPECT_EQ(std::string::npos, text.find("FlipFade"));
  auto fade = Bar("ProgressType = 'fade_horz'");
  text = Saved(*fade);
  EXPECT_NE(std::string::npos, text.find("ProgressType = \"fade_horz\""));
  // A fade type saves its type by name and writes FlipFade even when it is false.
  EXPECT_NE(std::string::npos, text.find("FlipFade = 0"));

  // The copy keeps the bar's own fields.
  std::unique_ptr<ui::UIWidget> copy(horz->Clone());
  auto* bar = dynamic_cast<UIProgress*>(copy.get());
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(0.5f, bar->progress);
  EXPECT_TRUE(bar->flipped);
  // The clone carries the full picture as well as the numbers.
  EXPECT_TRUE(bar->sprites[UIProgress::kFullSprite].HasImage());
}

}  // namespace
