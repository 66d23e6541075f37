/*
 * Drives the spline edit brush, the colour picker brush and the HSL conversions the way a user
 * would. A SplineKeeper editor records each spline the brush hands it as a list of positions.
 * BrushesTest's MoveTo sends a mouse move and then renders one frame. The spline tests click some
 * points, then drop the brush or right-click, and check what reached AddSpline or what the brush
 * still holds. The picker test lays the picker out over images sized on the fake device, then
 * presses its alpha strip and its square.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/editor_main.h"
#include "editor/spline_edit_brush.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

// Editor that keeps the control point positions, in order, for every AddSpline call, so a test can
// count the nodes handed over and check the last one.
class SplineKeeper : public editor::EditorMain {
 public:
  explicit SplineKeeper(editor::GameBase* doc) : EditorMain(doc, "spline") {}
  // Copies the positions out at call time, so handed keeps what the spline held when it was handed
  // over, even if the spline changes later.
  void AddSpline(const math::SplineCache2D& spline) override {
    std::vector<Vec2> points;
    for (int i = 0; i < spline.GetControlPointCount(); ++i) {
      points.push_back(spline.GetControlPoint(i)->position);
    }
    handed.push_back(points);
  }
  std::vector<std::vector<Vec2>> handed;
};

class BrushesTest : public EditorFixture {
 protected:
  // Moves the editor's mouse from its current position to p, then renders one frame at origin (0,
  // 0) and scale 1, as a running frame would.
  void MoveTo(editor::EditorMain& ed, const Vec2& p) {
    ed.OnMouseMove(ed.GetMouse(), p);
    ed.Render(Vec2(0.0f, 0.0f), 1.0f);
  }
};

// n clicks leave n placed nodes plus the following node under the pointer, and Space hands all of
// them over. So 1 click gives 2 nodes and 2 clicks give 3, the last at (0.9, 0.9) where the
// pointer ended, while no click hands over nothing.
TEST_F(BrushesTest, SplineBrushHandsOverPlacedNodesAndTheFollowingOne) {
  NumberDoc doc;
  SplineKeeper ed(&doc);
  struct Case {
    int clicks;
    size_t handedNodes;  // 0: nothing handed over
  } cases[] = {{0, 0}, {1, 2}, {2, 3}};
  for (const Case& c : cases) {
    // handed outlives each case, so it is emptied before the next one.
    ed.handed.clear();
    // A new brush for each case, so no nodes carry over from the previous case.
    ed.SetBrush(std::make_unique<SplineEditBrush>(&ed));
    for (int i = 0; i < c.clicks; ++i) {
      // Click i lands at x = 0.1 + 0.2 i, so the clicks fall at 0.1 and then 0.3.
      MoveTo(ed, Vec2(0.1f + 0.2f * static_cast<float>(i), 0.5f));
      ed.GetBrush()->OnLeftUp();
    }
    MoveTo(ed, Vec2(0.9f, 0.9f));
    ed.OnKeyDown(Key(0x20));  // Space drops the brush
    if (c.handedNodes == 0) {
      EXPECT_TRUE(ed.handed.empty()) << c.clicks;
    } else {
      ASSERT_EQ(ed.handed.size(), 1u) << c.clicks;
      EXPECT_EQ(ed.handed[0].size(), c.handedNodes);
      EXPECT_VEC2_NEAR(ed.handed[0].back(), Vec2(0.9f, 0.9f));
    }
  }
}

// After clicks at x 0.1, 0.3 and 0.5, with the following node at 0.7, a click on the first node
// appends a fifth node and leaves node 0 in place. A click on a middle node picks it instead, so a
// move then drags it and a right click removes it.
TEST_F(BrushesTest, SplineBrushPicksOnlyMiddleNodes) {
  NumberDoc doc;
  SplineKeeper ed(&doc);
  auto owned = std::make_unique<SplineEditBrush>(&ed);
  SplineEditBrush* brush = owned.get();
  ed.SetBrush(std::move(owned));
  for (float x : {0.1f, 0.3f, 0.5f}) {
    MoveTo(ed, Vec2(x, 0.5f));
    brush->OnLeftUp();
  }
  MoveTo(ed, Vec2(0.7f, 0.5f));  // the following node, last of four
  ASSERT_EQ(brush->GetSpline().GetControlPointCount(), 4);
  MoveTo(ed, Vec2(0.1f, 0.5f));  // the first node: a click appends instead
  // Kept so the test can show that the appending click left node 0 where it was.
  const Vec2 first = brush->GetSpline().GetControlPoint(0)->position;
  brush->OnLeftUp();
  EXPECT_EQ(brush->GetPicked(), -1);
  EXPECT_EQ(brush->GetSpline().GetControlPointCount(), 5);
  EXPECT_VEC2_NEAR(brush->GetSpline().GetControlPoint(0)->position, first);

  // x 0.3 is node 1, a middle node, so this click picks it rather than appending.
  MoveTo(ed, Vec2(0.3f, 0.5f));
  brush->OnLeftUp();
  EXPECT_EQ(brush->GetPicked(), 1);
  // A picked node follows the pointer, here to (0.35, 0.2).
  MoveTo(ed, Vec2(0.35f, 0.2f));
  EXPECT_VEC2_NEAR(brush->GetSpline().GetControlPoint(1)->position, Vec2(0.35f, 0.2f));
  EXPECT_TRUE(brush->RightClick());  // removes the picked node
  EXPECT_EQ(brush->GetPicked(), -1);
  // Five nodes less the removed one.
  EXPECT_EQ(brush->GetSpline().GetControlPointCount(), 4);
}

// A right release in the editor reaches the spline brush: the picked node goes and the
// brush stays.
TEST_F(BrushesTest, ARightReleaseRemovesThePickedSplineNode) {
  NumberDoc doc;
  SplineKeeper ed(&doc);
  auto owned = std::make_unique<SplineEditBrush>(&ed);
  SplineEditBrush* brush = owned.get();
  ed.SetBrush(std::move(owned));
  for (float x : {0.1f, 0.3f, 0.5f}) {
    MoveTo(ed, Vec2(x, 0.5f));
    // The left releases go through the editor's OnButtonUp rather than straight to the brush, and
    // place nodes at 0.1, 0.3 and 0.5.
    ed.OnButtonUp(Button(0), Vec2(x, 0.5f));
  }
  MoveTo(ed, Vec2(0.3f, 0.5f));
  ed.OnButtonUp(Button(0), Vec2(0.3f, 0.5f));
  ASSERT_EQ(brush->GetPicked(), 1);
  const int before = brush->GetSpline().GetControlPointCount();
  // Button 1 is the right button; the checks below expect the release to reach the brush's node
  // removal.
  ed.OnButtonUp(Button(1), Vec2(0.3f, 0.5f));
  EXPECT_EQ(brush->GetSpline().GetControlPointCount(), before - 1);
  EXPECT_EQ(brush->GetPicked(), -1);
  // The same brush object is still set, so the right release did not drop it.
  EXPECT_EQ(ed.GetBrush(), brush);
}

// Each row pairs an RGB colour with its HSL, hue given as a fraction of a turn: red 0, green 1/3,
// blue 2/3, magenta 5/6, and grey has saturation 0. Every colour goes to HSL and back, and the
// round trip is checked with a looser tolerance.
TEST(HslTest, ConversionsBothWays) {
  struct Case {
    float r, g, b;
    float h, s, l;
  } cases[] = {
      {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f},        {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f},
      {0.0f, 1.0f, 0.0f, 1.0f / 3.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 2.0f / 3.0f, 1.0f, 0.5f},
      {1.0f, 0.0f, 1.0f, 5.0f / 6.0f, 1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    // Seeded with -1, so an output that RgbToHsl leaves unwritten fails the checks.
    float h = -1.0f, s = -1.0f, l = -1.0f;
    editor::RgbToHsl(c.r, c.g, c.b, &h, &s, &l);
    EXPECT_NEAR(h, c.h, 1e-4f) << c.r << c.g << c.b;
    EXPECT_NEAR(s, c.s, 1e-4f);
    EXPECT_NEAR(l, c.l, 1e-4f);
    const math::Vec4 back = editor::HslToRgb(h, s, l);
    EXPECT_NEAR(back.x, c.r, 1e-3f);
    EXPECT_NEAR(back.y, c.g, 1e-3f);
    EXPECT_NEAR(back.z, c.b, 1e-3f);
  }
}

// Picker that records every colour change it reports.
class PickerProbe : public editor::ColorPickerBrush {
 public:
  using ColorPickerBrush::ColorPickerBrush;
  void OnColorChanged(float r, float g, float b, float a) override {
    changed.push_back(math::Vec4(r, g, b, a));
  }
  std::vector<math::Vec4> changed;
};

// Presses at the top and bottom of the alpha strip set alpha to 0 and then 1, reporting one change
// each. A press at the right edge, halfway down the square, gives saturation 1 and lightness 0.5.
// Setting the colour to blue with alpha 0.25 and updating gives hue 2/3.
TEST_F(BrushesTest, PickerStripAndUpdateFromColour) {
  // The picker's images are registered on the fake device with their sizes before Layout runs.
  gfx_.AddImage("framework/color_wheel.png", 200, 200);
  gfx_.AddImage("framework/color_mask.png", 100, 100);
  gfx_.AddImage("framework/alpha_mask.png", 20, 200);
  NumberDoc doc;
  editor::EditorMain ed(&doc);
  PickerProbe picker(&ed);
  picker.Layout();
  const ui::UISprite& strip = picker.alphaStrip;
  // With a zero height, both strip presses would hit the same point.
  ASSERT_GT(strip.size.y, 0.0f);
  picker.Press(Vec2(strip.position.x + strip.size.x * 0.5f, strip.position.y));
  EXPECT_FLOAT_EQ(picker.colour.w, 0.0f);
  picker.Press(Vec2(strip.position.x + strip.size.x * 0.5f, strip.position.y + strip.size.y));
  EXPECT_FLOAT_EQ(picker.colour.w, 1.0f);
  ASSERT_EQ(picker.changed.size(), 2u);

  const ui::UISprite& square = picker.squareMask;
  picker.Press(Vec2(square.position.x + square.size.x, square.position.y + square.size.y * 0.5f));
  EXPECT_NEAR(picker.satLight.x, 1.0f, 1e-4f);
  EXPECT_NEAR(picker.satLight.y, 0.5f, 1e-4f);

  picker.colour = math::Vec4(0.0f, 0.0f, 1.0f, 0.25f);
  picker.UpdateFromColour();
  EXPECT_NEAR(picker.hue, 2.0f / 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(picker.alphaSlider, 0.25f);
  EXPECT_NEAR(picker.satLight.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace editor_test
