#include "editor/part_grid_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_clock.h"
#include "doubles/fake_file_dialogs.h"
#include "editor_fixture.h"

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

}  // namespace
}  // namespace editor_test
