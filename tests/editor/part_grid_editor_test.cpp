#include "editor/part_grid_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_clock.h"
#include "doubles/fake_file_dialogs.h"
#include "editor/editor_side_panel.h"
#include "editor_fixture.h"
#include "graphics/debug_draw.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_widget.h"

namespace editor_test {
namespace {


class GridEditorTest : public EditorFixture {
 protected:
  void ClickAt(vfx::VFXPartGridEditor& ed, const Vec2& p) {
    ed.OnMouseMove(ed.GetMouse(), p);
    ed.OnButtonUp(Button(0), p);
  }
};

TEST_F(GridEditorTest, GroupSelectionWrapsAndTheLastGroupStays) {
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  ASSERT_EQ(set.GetGridCount(), 1);  // an empty set gets its first grid
  EXPECT_EQ(ed.GetCurrentGrid(), set.GetGrid(0));
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "Part Grid");
  EXPECT_EQ(editor::EditorMain::AutoSaveName(3), "autosave/part grid_003");
  EXPECT_EQ(ed.initialFolder, "effects");

  ed.OnKeyDown(Key(kVkDelete));  // one grid left: nothing
  EXPECT_EQ(set.GetGridCount(), 1);
  ed.OnKeyDown(Key('0'));
  ed.OnKeyDown(Key('0'));
  EXPECT_EQ(ed.GetCurrentIndex(), 2);
  ed.OnKeyDown(Key(kVkAdd));
  EXPECT_EQ(ed.GetCurrentIndex(), 0);
  ed.OnKeyDown(Key(kVkSubtract));
  EXPECT_EQ(ed.GetCurrentIndex(), 2);
  EXPECT_EQ(ed.GetCurrentGrid(), set.GetGrid(2));
  ed.OnKeyDown(Key(kVkDelete));
  EXPECT_EQ(set.GetGridCount(), 2);
  EXPECT_EQ(ed.GetCurrentIndex(), 1);
  EXPECT_EQ(ed.GetCurrentGrid(), set.GetGrid(1));
  ed.Tick(0.0f);
  EXPECT_TRUE(set.GetGrid(1)->selected);
  EXPECT_FALSE(set.GetGrid(0)->selected);
}

TEST_F(GridEditorTest, ContinuousRateStopsAt300) {
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  GameClock::Instance().frameTime = 1.0f;
  ed.OnKeyHeld(Key(kVkUp));  // not in continuous mode: nothing
  EXPECT_FLOAT_EQ(ed.GetGenerationRate(), 100.0f);
  ed.OnKeyDown(Key('C'));
  for (int i = 0; i < 40; ++i) ed.OnKeyHeld(Key(kVkUp));
  EXPECT_FLOAT_EQ(ed.GetGenerationRate(), 300.0f);
  ed.Tick(0.0f);
  EXPECT_EQ(set.continuousCount, 300);
  for (int i = 0; i < 40; ++i) ed.OnKeyHeld(Key(kVkDown));
  EXPECT_FLOAT_EQ(ed.GetGenerationRate(), -1.0f);
  ed.OnKeyDown(Key('C'));
  ed.Tick(0.0f);
  EXPECT_EQ(set.continuousCount, -1);
  ed.OnKeyDown(Key('L'));
  EXPECT_FALSE(set.looping);
}

TEST_F(GridEditorTest, LineBrushChainsOrMakesSeparateSegments) {
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  ed.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<vfx::VFXPartGridBrush*>(ed.GetBrush());
  ASSERT_NE(brush, nullptr);
  vfx::VFXPartGrid* grid = ed.GetCurrentGrid();
  ClickAt(ed, Vec2(0.1f, 0.1f));
  ClickAt(ed, Vec2(0.3f, 0.1f));
  ClickAt(ed, Vec2(0.1f, 0.1f));  // back along the same segment: not added twice
  EXPECT_EQ(grid->GetLines().size(), 1u);
  ClickAt(ed, Vec2(0.1f, 0.3f));
  EXPECT_EQ(grid->GetLines().size(), 2u);

  ed.OnKeyDown(Key(kVkControl));  // discrete mode
  EXPECT_FALSE(brush->IsChainMode());
  ClickAt(ed, Vec2(0.5f, 0.5f));
  ClickAt(ed, Vec2(0.6f, 0.5f));
  EXPECT_EQ(grid->GetLines().size(), 3u);
  EXPECT_TRUE(brush->IsStartNew());
  ClickAt(ed, Vec2(0.7f, 0.7f));  // starts a new segment
  EXPECT_EQ(grid->GetLines().size(), 3u);

  GameClock::Instance().frameTime = 1.0f;
  for (int i = 0; i < 5; ++i) ed.OnKeyHeld(Key(kVkDown));
  EXPECT_FLOAT_EQ(grid->progress.duration, 0.5f);
  for (int i = 0; i < 5; ++i) ed.OnKeyHeld(Key(kVkLeft));
  EXPECT_FLOAT_EQ(grid->delay.duration, 0.0f);
  ed.OnKeyHeld(Key(kVkUp));
  EXPECT_FLOAT_EQ(grid->progress.duration, 10.5f);
  EXPECT_FLOAT_EQ(grid->progress.remaining, 10.5f);

  // A right click on a line removes it and takes the click.
  ed.OnMouseMove(ed.GetMouse(), Vec2(0.55f, 0.5f));
  ed.OnButtonUp(Button(1), Vec2(0.55f, 0.5f));
  EXPECT_EQ(grid->GetLines().size(), 2u);
}

TEST_F(GridEditorTest, DialogsPickTheParticleSystemByFolderAndName) {
  platform::FakeFileDialogs dialogs;
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  std::filesystem::create_directories("effects");
  dialogs.Answer(std::filesystem::current_path().string() + "/effects/fire.p2d");
  ed.OnKeyDown(Key('9'));
  EXPECT_EQ(ed.GetCurrentGrid()->GetParticleSystemName(), "effects/fire.p2d");
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Select Particle system");
  EXPECT_EQ(dialogs.requests()[0].defaultExtension, "p2d");
  dialogs.Cancel();
  ed.OnKeyDown(Key('9'));
  EXPECT_EQ(ed.GetCurrentGrid()->GetParticleSystemName(), "effects/fire.p2d");
}

TEST_F(GridEditorTest, UndoRestoresTheGridSet) {
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  ed.GetCurrentGrid()->AddLine(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), false);
  ed.AutoSave();
  ed.GetCurrentGrid()->AddLine(Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f), false);
  FakeModifiers() = editor::kModCtrl;
  ed.OnKeyDown(Key('Z'));
  ASSERT_EQ(set.GetGridCount(), 1);
  EXPECT_EQ(set.GetGrid(0)->GetLines().size(), 1u);
}

// Shift and a press start a drag; the reported move takes the line end under the cursor's
// previous place to the new one, and the release only ends the drag. The brush marks the
// mouse with a green box and, after a first click, a red line from the last point; the
// editor draws the set's lines while its overlay is on.
TEST_F(GridEditorTest, LineBrushDragsALineEndAndDrawsItsMarker) {
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  ed.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<vfx::VFXPartGridBrush*>(ed.GetBrush());
  ASSERT_NE(brush, nullptr);
  vfx::VFXPartGrid* grid = ed.GetCurrentGrid();
  ClickAt(ed, Vec2(0.1f, 0.1f));
  ClickAt(ed, Vec2(0.3f, 0.1f));
  ASSERT_EQ(grid->GetLines().size(), 1u);

  ed.OnButtonDown(Button(0), Vec2(0.3f, 0.1f));  // no Shift: no drag
  EXPECT_FALSE(brush->IsDragging());
  FakeModifiers() = editor::kModShift;
  ed.OnButtonDown(Button(0), Vec2(0.3f, 0.1f));
  EXPECT_TRUE(brush->IsDragging());
  input::MouseDevice::Instance().position = Vec2(0.3f, 0.1f);
  ed.OnMouseMove(Vec2(0.3f, 0.1f), Vec2(0.35f, 0.2f));
  FakeModifiers() = 0;
  EXPECT_VEC2_NEAR(grid->GetLines()[0].to, Vec2(0.35f, 0.2f));
  EXPECT_VEC2_NEAR(grid->GetLines()[0].from, Vec2(0.1f, 0.1f));
  ed.OnButtonUp(Button(0), Vec2(0.35f, 0.2f));
  EXPECT_FALSE(brush->IsDragging());
  EXPECT_EQ(grid->GetLines().size(), 1u);  // the release added nothing

  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.Clear();
  ed.Render(Vec2(0.0f, 0.0f), 1.0f);
  const dd::Box2D* marker = nullptr;
  for (uint32_t i = 0; i < draw.GetBox2DCount(); ++i)
    if (draw.GetBox2D(i).colour == 0xFF96FF96u) marker = &draw.GetBox2D(i);
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->b.x - marker->a.x, 10.0f / 1000.0f, 1e-6f);
  EXPECT_NEAR((marker->a.x + marker->b.x) * 0.5f, 0.35f, 1e-6f);
  EXPECT_EQ(draw.GetLine2DCount(), 2u);  // the grid's line and the brush's
  ed.OnKeyDown(Key('D'));  // overlay off: the set is not drawn
  draw.Clear();
  ed.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(draw.GetLine2DCount(), 1u);
  ed.OnKeyDown(Key(kVkControl));  // start new: no line from the last point
  draw.Clear();
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(draw.GetLine2DCount(), 0u);
  draw.Clear();
}

// The sprite brush lists every sprite of the set; a choice goes to the current grid and ends
// the brush, a right click clears the sprite, closes the panel and ends it too.
TEST_F(GridEditorTest, SpriteBrushChoosesOrClearsTheGridsSprite) {
  const std::string shipped = std::string(VANTOR_TEST_DATA) + "/../../data/framework/";
  Write("framework/editor_panel.ui", ReadFile(shipped + "editor_panel.ui"));
  gfx_.AddImage("gfx/spark.png", 8, 8);
  Write("sprites.lua",
        "Sprites = { { Name = \"Spark\", ImageFile = \"gfx/spark.png\", SpriteC = 1 },\n"
        "            { Name = \"Smoke\", ImageFile = \"gfx/spark.png\", SpriteC = 1 } }\n");
  ui::SpriteSet::Instance().Load("sprites.lua", false);
  vfx::VFXGridSet set;
  vfx::VFXPartGridEditor ed(&set);
  ed.OnKeyDown(Key('2'));
  ASSERT_NE(dynamic_cast<VFXPartGridSpriteBrush*>(ed.GetBrush()), nullptr);
  auto* panel = dynamic_cast<editor::EditorPanel*>(ed.GetSidePanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetEntries(), (std::vector<std::string>{"Spark", "Smoke"}));
  ASSERT_GE(panel->GetEntryWidgets().size(), 2u);
  panel->GetEntryWidgets()[1]->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(ed.GetCurrentGrid()->GetSpriteName(), "Smoke");
  ed.Tick(0.0f);
  EXPECT_EQ(ed.GetBrush(), nullptr);

  ed.OnKeyDown(Key('2'));
  ASSERT_TRUE(ed.IsPanelShown());
  ed.OnButtonUp(Button(1), Vec2(0.2f, 0.2f));
  EXPECT_EQ(ed.GetCurrentGrid()->GetSpriteName(), "");
  EXPECT_FALSE(ed.IsPanelShown());
  ed.Tick(0.0f);
  EXPECT_EQ(ed.GetBrush(), nullptr);
}

}  // namespace
}  // namespace editor_test
