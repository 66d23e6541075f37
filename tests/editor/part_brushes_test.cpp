// The particle editor's property brushes, driven by hot key and mouse as the editor delivers
// them, checked on the selected group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_side_panel.h"
#include "editor/part_editor.h"
#include "editor_fixture.h"
#include "graphics/debug_draw.h"
#include "particles/drift_rules.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "ui/ui_widget.h"

namespace editor_test {
namespace {

class PartBrushesTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    gfx_.AddImage("effects/default_part.png", 16, 16);
    dd::DebugDraw::Instance().Clear();
    FontManager::Instance().ClearQueue();
  }
  void TearDown() override {
    dd::DebugDraw::Instance().Clear();
    FontManager::Instance().ClearQueue();
    EditorFixture::TearDown();
  }
  // A selected group whose base point is (0.6, 0.5).
  part2d::Part2DEmitter* AddSelectedGroup(part2d::PartEditor& ed) {
    part2d::Part2DEmitter* g = ed.GetSystem()->AddEmitter();
    g->Setup(10, "effects/default_part.png");
    g->Offset = Vec2(0.1f, 0.0f);
    ed.SetSelected(g);
    return g;
  }
  static void MoveAndTick(part2d::PartEditor& ed, const Vec2& p) {
    ed.OnMouseMove(ed.GetMouse(), p);
    ed.Tick(0.0f);
  }
  static void LeftClick(part2d::PartEditor& ed) { ed.OnButtonUp(Button(0), ed.GetMouse()); }
  static void RightClick(part2d::PartEditor& ed) { ed.OnButtonUp(Button(1), ed.GetMouse()); }
  static uint32_t RenderBrushLines(part2d::PartEditor& ed) {
    dd::DebugDraw::Instance().Clear();
    ed.GetBrush()->Render(Vec2(0.0f, 0.0f), 1.0f);
    return dd::DebugDraw::Instance().GetLine2DCount();
  }
  static std::vector<std::string> QueuedTexts() {
    std::vector<std::string> out;
    for (const auto& q : FontManager::Instance().GetQueue()) out.push_back(q.text);
    return out;
  }
  static bool Queued(const std::string& text) {
    for (const std::string& t : QueuedTexts())
      if (t == text) return true;
    return false;
  }
};

// Initial force: two nodes from the base point give the speed box, times three; a right
// click steps back to the first node and the drawing follows.
TEST_F(PartBrushesTest, InitialForceNodesSpanTheSpeedRange) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  ed.OnKeyDown(Key('3'));
  ASSERT_NE(ed.GetBrush(), nullptr);
  EXPECT_EQ(ed.GetBrush()->name, "InitialForce");
  MoveAndTick(ed, Vec2(0.7f, 0.4f));  // node 1 still sits on the base point
  EXPECT_VEC2_NEAR(g->MinSpeed, Vec2(0.0f, -0.3f));
  EXPECT_VEC2_NEAR(g->MaxSpeed, Vec2(0.3f, 0.0f));
  LeftClick(ed);
  MoveAndTick(ed, Vec2(0.5f, 0.6f));
  EXPECT_VEC2_NEAR(g->MinSpeed, Vec2(-0.3f, -0.3f));
  EXPECT_VEC2_NEAR(g->MaxSpeed, Vec2(0.3f, 0.3f));
  EXPECT_FLOAT_EQ(g->MinSpeedMag, 0.0f);
  EXPECT_EQ(RenderBrushLines(ed), 2u);
  RightClick(ed);
  EXPECT_EQ(RenderBrushLines(ed), 1u);
  RightClick(ed);  // already at the first node: stays there
  RightClick(ed);
  EXPECT_EQ(RenderBrushLines(ed), 1u);
  ASSERT_NE(ed.GetBrush(), nullptr);
}

// Gravity: one linear force, made once and then reused, pointing from the base point to the
// mouse; one click finishes the brush and the editor drops it.
TEST_F(PartBrushesTest, GravityMakesOneLinearForceAndFinishes) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  const size_t forces = g->GetForces().size();
  ed.OnKeyDown(Key('5'));
  MoveAndTick(ed, Vec2(0.6f, 0.7f));
  MoveAndTick(ed, Vec2(0.7f, 0.7f));
  ASSERT_EQ(g->GetForces().size(), forces + 1);
  const part2d::P2DForce* f = g->GetForces().back().get();
  ASSERT_EQ(f->GetKind(), part2d::kForceLinear);
  EXPECT_VEC2_NEAR(static_cast<const part2d::P2DForceLinear*>(f)->Force, Vec2(0.3f, 0.6f));
  FontManager::Instance().ClearQueue();
  EXPECT_EQ(RenderBrushLines(ed), 1u);
  EXPECT_TRUE(Queued("gravity"));
  LeftClick(ed);
  ed.Tick(0.0f);
  EXPECT_EQ(ed.GetBrush(), nullptr);
}

// Stretch: the distance to the base point times 0.7; a right click clears it and finishes.
TEST_F(PartBrushesTest, StretchFollowsTheDistanceAndARightClickClearsIt) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  ed.OnKeyDown(Key('7'));
  MoveAndTick(ed, Vec2(0.9f, 0.9f));  // (0.3, 0.4) from the base point
  EXPECT_NEAR(g->StretchSpeed, 0.35f, 1e-5f);
  FontManager::Instance().ClearQueue();
  RenderBrushLines(ed);
  EXPECT_TRUE(Queued("Stretch force"));
  RightClick(ed);
  EXPECT_FLOAT_EQ(g->StretchSpeed, 0.0f);
  ed.Tick(0.0f);  // the finished brush is dropped before it could set the speed again
  EXPECT_EQ(ed.GetBrush(), nullptr);
  EXPECT_FLOAT_EQ(g->StretchSpeed, 0.0f);
}

// Lifespan labels carry the values the nodes gave.
TEST_F(PartBrushesTest, LifespanLabelsShowBothValues) {
  part2d::PartEditor ed;
  AddSelectedGroup(ed);
  ed.OnKeyDown(Key('6'));
  MoveAndTick(ed, Vec2(0.62f, 0.5f));
  LeftClick(ed);
  MoveAndTick(ed, Vec2(0.6f, 0.54f));
  FontManager::Instance().ClearQueue();
  EXPECT_EQ(RenderBrushLines(ed), 2u);
  EXPECT_TRUE(Queued("Min life range 1.00")) << ::testing::PrintToString(QueuedTexts());
  EXPECT_TRUE(Queued("Max life range 2.00"));
}

// Without a selected group the node brushes change nothing and draw nothing.
TEST_F(PartBrushesTest, NodeBrushesNeedASelectedGroup) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  ed.SetSelected(nullptr);
  for (uint32_t key : {'3', '5', '6', '7'}) {
    ed.OnKeyDown(Key(key));
    MoveAndTick(ed, Vec2(0.9f, 0.9f));
    EXPECT_EQ(RenderBrushLines(ed), 0u) << static_cast<char>(key);
  }
  EXPECT_VEC2_NEAR(g->MaxSpeed, Vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(g->StretchSpeed, 0.0f);
}

// Size: clicks walk the four anchors, a right click steps back; a box per placed node.
TEST_F(PartBrushesTest, SizeBrushClicksWalkTheAnchors) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  ed.OnKeyDown(Key('4'));
  auto* brush = dynamic_cast<Box2Brush*>(ed.GetBrush());
  ASSERT_NE(brush, nullptr);
  LeftClick(ed);
  LeftClick(ed);
  EXPECT_EQ(brush->GetCurrent(), 2);
  MoveAndTick(ed, Vec2(0.85f, 0.3f));  // anchor 2 is (0.75, 0.25)
  EXPECT_VEC2_NEAR(g->SizeToMin, Vec2(0.1f, 0.05f));
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.Clear();
  FontManager::Instance().ClearQueue();
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(draw.GetBox2DCount(), 3u);
  EXPECT_EQ(draw.GetBox2D(2).colour, 0xFFFF0000u);
  EXPECT_VEC2_NEAR(draw.GetBox2D(2).a, Vec2(0.7f, 0.225f));
  EXPECT_TRUE(Queued("Min To"));
  RightClick(ed);
  EXPECT_EQ(brush->GetCurrent(), 1);
  draw.Clear();
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(draw.GetBox2DCount(), 2u);
  LeftClick(ed);
  LeftClick(ed);
  LeftClick(ed);  // the fourth node: finished
  ed.Tick(0.0f);
  EXPECT_EQ(ed.GetBrush(), nullptr);
}

// The texture brush opens the sprite panel; choosing an entry gives the group that picture.
TEST_F(PartBrushesTest, ChoosingASpriteSetsTheGroupsImage) {
  const std::string shipped = std::string(VANTOR_TEST_DATA) + "/../../data/framework/";
  Write("framework/editor_panel.ui", ReadFile(shipped + "editor_panel.ui"));
  gfx_.AddImage("effects/spark.png", 8, 8);
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  ed.OnKeyDown(Key('2'));
  ASSERT_NE(ed.GetBrush(), nullptr);
  auto* panel = dynamic_cast<editor::EditorPanel*>(ed.GetSidePanel());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetPanelWidget(), nullptr);
  EXPECT_TRUE(ed.IsPanelShown());
  panel->SetEntries({"effects/spark.png"}, true);
  ASSERT_FALSE(panel->GetEntryWidgets().empty());
  panel->GetEntryWidgets()[0]->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(g->Image, "effects/spark.png");

  ed.SetSelected(nullptr);  // nothing to give the picture to
  panel->SetEntries({"effects/default_part.png"}, true);
  panel->GetEntryWidgets()[0]->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(g->Image, "effects/spark.png");
}

// The colour ramp: the wheel edits the last colour, the swatch appends, a right click drops
// the last; the group's keys follow each step and the strip shows one box per colour.
TEST_F(PartBrushesTest, ColorRampEditsTheGroupsKeys) {
  gfx_.AddImage("framework/color_wheel.png", 200, 200);
  gfx_.AddImage("framework/color_mask.png", 100, 100);
  gfx_.AddImage("framework/alpha_mask.png", 20, 200);
  gfx_.AddImage("framework/color_current.png", 20, 20);
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = AddSelectedGroup(ed);
  const math::Vec4 red(1.0f, 0.0f, 0.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f);
  g->colorKeys = {red, blue};
  ed.OnKeyDown(Key('0'));
  auto* brush = dynamic_cast<ColorRampBrush*>(ed.GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_EQ(brush->ramp.size(), 2u);
  EXPECT_EQ(g->colorKeys.size(), 2u);

  input::MouseDevice& mouse = input::MouseDevice::Instance();
  auto press = [&](const Vec2& p) {
    mouse.position = p;
    ed.OnMouseMove(ed.GetMouse(), p);
    ed.OnButtonDown(Button(0), p);
  };
  auto release = [&](const Vec2& p) {
    mouse.position = p;
    ed.OnMouseMove(ed.GetMouse(), p);
    ed.OnButtonUp(Button(0), p);
  };
  // The top of the alpha strip: the last colour becomes transparent, on the group too.
  const ui::UISprite& strip = brush->alphaStrip;
  press(Vec2(strip.position.x + strip.size.x * 0.5f, strip.position.y));
  ASSERT_EQ(brush->ramp.size(), 2u);
  EXPECT_FLOAT_EQ(brush->ramp.back().w, 0.0f);
  ASSERT_EQ(g->colorKeys.size(), 2u);
  EXPECT_FLOAT_EQ(g->colorKeys.back().w, 0.0f);
  EXPECT_FLOAT_EQ(g->colorKeys.front().x, 1.0f);

  // A click on the result swatch appends the picked colour.
  const ui::UISprite& swatch = brush->resultSwatch;
  release(Vec2(swatch.position.x + swatch.size.x * 0.5f, swatch.position.y + swatch.size.y * 0.5f));
  ASSERT_EQ(brush->ramp.size(), 3u);
  EXPECT_EQ(g->colorKeys.size(), 3u);
  release(Vec2(0.95f, 0.95f));  // away from the swatch: nothing chosen
  EXPECT_EQ(brush->ramp.size(), 3u);

  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.Clear();
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  // The picker's strip outline, then one box per ramp colour, red first.
  ASSERT_EQ(draw.GetBox2DCount(), 4u);
  EXPECT_EQ(draw.GetBox2D(1).colour, 0xFFFF0000u);
  EXPECT_LT(draw.GetBox2D(1).a.x, draw.GetBox2D(2).a.x);

  for (int i = 0; i < 4; ++i) ed.OnButtonUp(Button(1), Vec2(0.5f, 0.5f));  // one too many
  EXPECT_TRUE(brush->ramp.empty());
  EXPECT_TRUE(g->colorKeys.empty());
  draw.Clear();
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(draw.GetBox2DCount(), 2u);  // an empty ramp shows one white box
  EXPECT_EQ(draw.GetBox2D(1).colour, 0xFFFFFFFFu);

  // With an empty ramp a change starts it with white, on the group as well.
  press(Vec2(strip.position.x + strip.size.x * 0.5f, strip.position.y));
  ASSERT_EQ(brush->ramp.size(), 1u);
  EXPECT_FLOAT_EQ(brush->ramp[0].w, 1.0f);
  ASSERT_EQ(g->colorKeys.size(), 1u);
  EXPECT_FLOAT_EQ(g->colorKeys[0].x, 1.0f);
}

}  // namespace
}  // namespace editor_test
