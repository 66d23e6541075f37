#include "ui/ui_skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using graphics_test::FakeDrawCall;
using graphics_test::FakeGraphics;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using ui::UISkin;

// Pixel bounds of one draw.
struct DrawBox {
  std::string texture;
  float x0, y0, x1, y1;
};

DrawBox BoxOf(const FakeDrawCall& d) {
  DrawBox b{d.texture ? d.texture->name : "", 1e9f, 1e9f, -1e9f, -1e9f};
  for (const ScreenVertex& v : d.vertices) {
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

const char* const kPieces[9] = {"tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"};

// A 1000 x 1000 game area: a 100-pixel picture is a 0.1 cell.
class SkinTest : public ::testing::Test {
 protected:
  SkinTest() : cwd_(dir_.path()) {
    SetScreenMetrics(1000, 1000);
    for (const char* p : kPieces) gfx_.AddImage(std::string(p) + ".png", 100, 100);
    gfx_.AddImage("plate.png", 200, 50);
    gfx_.AddImage("hot.png", 20, 20);
    dir_.Write("skins.lua", R"(
      Skin = {
        { Name = "Frame",
          MouseOff = { TL = "tl.png", TC = "tc.png", TR = "tr.png", CL = "cl.png",
                       CC = "cc.png", CR = "cr.png", BL = "bl.png", BC = "bc.png",
                       BR = "br.png" },
          MouseClick = "hot.png" },
        { Name = "Plate", MouseOff = "plate.png" },
        { Name = "Loose", ClampSize = false, MouseOff = { TL = "tl.png" } },
        { Name = "Cornerless", MouseOff = { CC = "cc.png" } },
        { Name = "FRAME", MouseOff = "plate.png" },
      })");
  }
  ~SkinTest() override { UISkin::Instance().Clear(); }

  std::vector<DrawBox> Draw(const std::string& skin, int state, Vec2 pos, Vec2 size) {
    auto instance = ui::CreateSkinInstance(skin);
    gfx_.draws.clear();
    ui::RenderSkinElement(instance.get(), state, pos, size, 0xFFFFFFFFu);
    std::vector<DrawBox> boxes;
    for (const FakeDrawCall& d : gfx_.draws) boxes.push_back(BoxOf(d));
    return boxes;
  }

  FakeGraphics gfx_;
  TempDir dir_;
  ScopedWorkingFolder cwd_;
  DebugCapture log_;
};

TEST_F(SkinTest, SnapSizeToWholeCells) {
  UISkin::Instance().Load("skins.lua");
  struct Case {
    const char* skin;
    Vec2 requested;
    Vec2 expected;
  } cases[] = {
      {"Frame", {0.25f, 0.15f}, {0.3f, 0.2f}},
      {"frame", {0.2f, 0.4f}, {0.2f, 0.4f}},       // exact cells stay; name without case
      {"Frame", {0.0f, 0.0f}, {0.3f, 0.3f}},       // no size: three cells each way
      {"Plate", {0.0f, 0.0f}, {0.2f, 0.05f}},      // no size: the picture's size
      {"Plate", {0.33f, 0.41f}, {0.33f, 0.41f}},   // a single picture keeps any size
      {"Loose", {0.25f, 0.25f}, {0.25f, 0.25f}},   // ClampSize = false
      {"Cornerless", {0.25f, 0.25f}, {0.25f, 0.25f}},  // no cell to snap to
      {"Missing", {0.25f, 0.25f}, {0.25f, 0.25f}},
  };
  for (const Case& c : cases) {
    auto instance = ui::CreateSkinInstance(c.skin);
    const Vec2 got = ui::SnapSize(instance.get(), c.requested);
    EXPECT_NEAR(c.expected.x, got.x, 1e-5f) << c.skin << " " << c.requested.x;
    EXPECT_NEAR(c.expected.y, got.y, 1e-5f) << c.skin << " " << c.requested.y;
  }
  EXPECT_EQ(0.0f, ui::SnapSize(nullptr, Vec2(0.0f, 0.0f)).x);
}

TEST_F(SkinTest, NineSliceStretchesTheMiddleAndSkipsColumnsThatDoNotFit) {
  UISkin::Instance().Load("skins.lua");

  // 0.5 x 0.4 at (0.1, 0.2): cells of 100 pixels, a middle of 300 x 200.
  std::vector<DrawBox> full = Draw("Frame", ui::kSkinOff, {0.1f, 0.2f}, {0.5f, 0.4f});
  ASSERT_EQ(9u, full.size());
  const float left[3] = {100, 200, 500}, right[3] = {200, 500, 600};
  const float top[3] = {200, 300, 500}, bottom[3] = {300, 500, 600};
  for (int i = 0; i < 9; ++i) {
    const int c = i % 3, r = i / 3;
    EXPECT_EQ(std::string(kPieces[i]) + ".png", full[i].texture);
    EXPECT_NEAR(left[c], full[i].x0, 1.0f) << i;
    EXPECT_NEAR(right[c], full[i].x1, 1.0f) << i;
    EXPECT_NEAR(top[r], full[i].y0, 1.0f) << i;
    EXPECT_NEAR(bottom[r], full[i].y1, 1.0f) << i;
  }

  // Narrower than two cells: no middle column; the right column ends at the right edge.
  std::vector<DrawBox> narrow = Draw("Frame", ui::kSkinOff, {0.1f, 0.2f}, {0.15f, 0.3f});
  const char* const sides[6] = {"tl", "tr", "cl", "cr", "bl", "br"};
  ASSERT_EQ(6u, narrow.size());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::string(sides[i]) + ".png", narrow[i].texture);
  EXPECT_EQ("tr.png", narrow[1].texture);
  EXPECT_NEAR(150.0f, narrow[1].x0, 1.0f);
  EXPECT_NEAR(250.0f, narrow[1].x1, 1.0f);

  // Narrower than one cell and lower than two: only the left column, no middle row.
  std::vector<DrawBox> thin = Draw("Frame", ui::kSkinOff, {0.1f, 0.2f}, {0.05f, 0.15f});
  ASSERT_EQ(2u, thin.size());
  EXPECT_EQ("tl.png", thin[0].texture);
  EXPECT_EQ("bl.png", thin[1].texture);
}

TEST_F(SkinTest, StatesFallBackToOff) {
  UISkin::Instance().Load("skins.lua");
  // MouseOver is left out: the widget looks as when off.
  std::vector<DrawBox> over = Draw("Frame", ui::kSkinOver, {0.0f, 0.0f}, {0.3f, 0.3f});
  ASSERT_EQ(9u, over.size());
  EXPECT_EQ("tl.png", over[0].texture);
  // A pressed single picture is stretched over the whole widget.
  std::vector<DrawBox> pressed = Draw("Frame", ui::kSkinPressed, {0.1f, 0.1f}, {0.3f, 0.2f});
  ASSERT_EQ(1u, pressed.size());
  EXPECT_EQ("hot.png", pressed[0].texture);
  EXPECT_NEAR(400.0f, pressed[0].x1, 1.0f);
  EXPECT_NEAR(300.0f, pressed[0].y1, 1.0f);
  // A state out of range counts as off; an unknown skin draws nothing.
  EXPECT_EQ(9u, Draw("Frame", 7, {0.0f, 0.0f}, {0.3f, 0.3f}).size());
  EXPECT_EQ(0u, Draw("Missing", ui::kSkinOff, {0.0f, 0.0f}, {0.3f, 0.3f}).size());
  // Drawing resizes the pieces; the cell size stays that of the pictures.
  auto plate = ui::CreateSkinInstance("Plate");
  ui::RenderSkinElement(plate.get(), ui::kSkinOff, {0.0f, 0.0f}, {0.7f, 0.7f}, 0xFFFFFFFFu);
  EXPECT_NEAR(0.2f, ui::SnapSize(plate.get(), Vec2(0.0f, 0.0f)).x, 1e-5f);
}

TEST_F(SkinTest, FirstOfTwoNamesWinsAndAFailedFileLeavesNoSkins) {
  auto instance = ui::CreateSkinInstance("Frame");
  UISkin::Instance().Load("skins.lua");
  EXPECT_EQ(4u, UISkin::Instance().Size());
  ui::UISkinData* frame = UISkin::Instance().Find("frame");
  ASSERT_NE(nullptr, frame);
  EXPECT_FALSE(frame->elements[ui::kSkinOff].singlePicture);  // not the later "FRAME"
  EXPECT_EQ(frame, instance->GetSkin());                      // made before the load

  dir_.Write("broken.lua", "Skin = {");
  log_.clear();
  UISkin::Instance().Load("broken.lua");
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load UI theme broken.lua!"));
  EXPECT_TRUE(UISkin::Instance().Empty());
  // The widget's instance does not keep the deleted skin.
  EXPECT_EQ(nullptr, instance->GetSkin());
  EXPECT_EQ(0u, Draw("Frame", ui::kSkinOff, {0.0f, 0.0f}, {0.3f, 0.3f}).size());
}

}  // namespace
