/*
 * Drives the particle editor through its key, mouse and tick handlers and checks the resulting
 * emitter groups, spawner, autosave state and scene files. Each test builds its own editor on the
 * fixture's fake graphics, so the editor's system starts empty. Brushes and toggles that change a
 * group act only on the selected group, which is either set directly or made with a Ctrl-click of
 * the Groups brush. Clicks take effect on button release, after a mouse move has placed the
 * cursor, and brushes read the cursor during Tick.
 */
#include "editor/part_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_clock.h"
#include "editor_fixture.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "ui/keyboard_device.h"

namespace editor_test {
namespace {

class PartEditorTest : public EditorFixture {
 protected:
  // Registers the picture that every group in these tests is set up with, so Setup and the Groups
  // brush can find it.
  void SetUp() override {
    EditorFixture::SetUp();
    gfx_.AddImage("effects/default_part.png", 16, 16);
  }
  // The move comes first so the editor's tracked cursor sits on p when the release is handled.
  void ClickAt(part2d::PartEditor& ed, const Vec2& p) {
    ed.OnMouseMove(ed.GetMouse(), p);
    ed.OnButtonUp(Button(0), p);
  }
  void MoveTo(part2d::PartEditor& ed, const Vec2& p) { ed.OnMouseMove(ed.GetMouse(), p); }
};

// The Ctrl-clicked group's offset is the click minus the system's position: (0.6, 0.5) - (0.5,
// 0.5) = (0.1, 0.0).
TEST_F(PartEditorTest, CtrlClickMakesASelectedEmittingGroup) {
  part2d::PartEditor ed;
  ASSERT_NE(ed.GetSystem(), nullptr);
  EXPECT_EQ(ed.GetSystem()->GetEmitterCount(), 0);
  EXPECT_VEC2_NEAR(ed.GetSystem()->position, Vec2(0.5f, 0.5f));
  EXPECT_EQ(part2d::PartEditor::GetOpen(), &ed);
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "p2d");
  EXPECT_EQ(ed.defaultExtension, "p2d");

  ed.OnKeyDown(Key('1'));
  ASSERT_NE(ed.GetBrush(), nullptr);
  EXPECT_EQ(ed.GetBrush()->name, "Groups");
  FakeModifiers() = editor::kModCtrl;
  ClickAt(ed, Vec2(0.6f, 0.5f));
  FakeModifiers() = 0;
  ASSERT_EQ(ed.GetSystem()->GetEmitterCount(), 1);
  part2d::Part2DEmitter* g = ed.GetSystem()->GetEmitter(0);
  EXPECT_EQ(ed.GetSelected(), g);
  EXPECT_VEC2_NEAR(g->Offset, Vec2(0.1f, 0.0f));
  EXPECT_EQ(g->MaxC, 100);
  EXPECT_EQ(g->Image, "effects/default_part.png");
  for (int i = 0; i < 10; ++i) ed.Tick(0.02f);
  EXPECT_GT(g->GetLiveCount(), 0);

  // A plain click away from every group keeps the selection; a right click on it deletes it.
  ClickAt(ed, Vec2(0.1f, 0.1f));
  EXPECT_EQ(ed.GetSelected(), g);
  MoveTo(ed, Vec2(0.6f, 0.5f));
  ed.OnButtonUp(Button(1), Vec2(0.6f, 0.5f));
  EXPECT_EQ(ed.GetSystem()->GetEmitterCount(), 0);
  EXPECT_EQ(ed.GetSelected(), nullptr);
}

// Up tapped within one frame (pressed and released before the editor's tick) still adds the
// frame's share of particles to the selected group, once.
TEST_F(PartEditorTest, UpTappedWithinAFrameAddsParticlesOnce) {
  part2d::PartEditor ed;
  ed.OnKeyDown(Key('1'));
  FakeModifiers() = editor::kModCtrl;
  ClickAt(ed, Vec2(0.6f, 0.5f));
  FakeModifiers() = 0;
  ASSERT_EQ(ed.GetSystem()->GetEmitterCount(), 1);
  part2d::Part2DEmitter* g = ed.GetSystem()->GetEmitter(0);
  ASSERT_EQ(g->MaxC, 100);
  // Update starts a fresh input frame, and the key goes down and up before the tick, so only the
  // tapped state can carry it; MaxC rises from 100 to 102.
  input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  keys.Update();
  keys.OnKeyDown(0x26);
  keys.OnKeyUp(0x26);
  ed.Tick(0.02f);
  EXPECT_EQ(g->MaxC, 102);
  // A new frame without the key clears the tap, so the next tick leaves MaxC alone.
  keys.Update();
  ed.Tick(0.02f);
  EXPECT_EQ(g->MaxC, 102) << "added once";
}

TEST_F(PartEditorTest, KeysToggleTheSelectedGroupAndTheSpawner) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = ed.GetSystem()->AddEmitter();
  g->Setup(10, "effects/default_part.png");
  g->Offset = Vec2(0.2f, 0.0f);
  ed.OnKeyDown(Key('A'));  // nothing selected: nothing happens
  EXPECT_FALSE(g->Additive);
  ed.SetSelected(g);
  const bool rect = g->LockRect, size = g->LockSize;
  ed.OnKeyDown(Key('A'));
  ed.OnKeyDown(Key('R'));
  ed.OnKeyDown(Key('S'));
  EXPECT_TRUE(g->Additive);
  EXPECT_NE(g->LockRect, rect);
  EXPECT_NE(g->LockSize, size);

  // 'F' zeroes the selected group's offset by the next tick, here from (0.2, 0) to (0, 0).
  ed.OnKeyDown(Key('F'));
  ed.Tick(0.01f);
  EXPECT_VEC2_NEAR(g->Offset, Vec2(0.0f, 0.0f));

  // Tab cycles the spawner mode 2, 0, 1, 2, setting the interval to 0.01 in modes 2 and 0 and to
  // 2.0 in mode 1.
  part2d::PartSpawner& sp = *ed.GetSpawner();
  EXPECT_EQ(sp.mode, 2);
  ed.OnKeyDown(Key(0x09));
  EXPECT_EQ(sp.mode, 0);
  EXPECT_FLOAT_EQ(sp.interval, 0.01f);
  ed.OnKeyDown(Key(0x09));
  EXPECT_EQ(sp.mode, 1);
  EXPECT_FLOAT_EQ(sp.interval, 2.0f);
  g->Reset();
  sp.clock = 0.0f;
  sp.Update(2.5f);  // burst: the pool is refilled
  EXPECT_EQ(g->GetLiveCount(), 10);
  ed.OnKeyDown(Key(0x09));
  EXPECT_EQ(sp.mode, 2);
  EXPECT_FLOAT_EQ(sp.interval, 0.01f);
}

TEST_F(PartEditorTest, LifespanBrushMeasuresFromTheBasePoint) {
  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = ed.GetSystem()->AddEmitter();
  g->Setup(10, "effects/default_part.png");
  ed.SetSelected(g);
  ed.OnKeyDown(Key('6'));
  ASSERT_NE(ed.GetBrush(), nullptr);
  MoveTo(ed, Vec2(0.52f, 0.5f));
  ed.Tick(0.0f);
  ed.OnButtonUp(Button(0), Vec2(0.52f, 0.5f));
  MoveTo(ed, Vec2(0.5f, 0.54f));
  ed.Tick(0.0f);
  EXPECT_NEAR(g->Lifespan.x, 1.0f, 1e-4f);
  EXPECT_NEAR(g->Lifespan.y, 2.0f, 1e-4f);
  // Read before the finishing click, so the check shows exactly one autosave.
  const int32_t saved = editor::GetAutoSaveState().index;
  ed.OnButtonUp(Button(0), Vec2(0.5f, 0.54f));  // second node: finished
  ed.Tick(0.0f);
  EXPECT_EQ(ed.GetBrush(), nullptr);
  EXPECT_EQ(editor::GetAutoSaveState().index, saved + 1);  // autosave on finish
}

// Anchor i is a quarter point of the unit square, with x set by i / 2 and y by i % 2. The mouse at
// (0.3, 0.2) is (0.05, -0.05) from anchor 0, and SizeFromMin becomes (0.05, 0.05) while SizeToMax
// stays zero.
TEST_F(PartEditorTest, SizeBrushAnchorsAndSizes) {
  const Vec2 anchors[] = {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.75f, 0.75f}};
  for (int i = 0; i < 4; ++i) EXPECT_VEC2_NEAR(Box2Brush::Anchor(i), anchors[i]);

  part2d::PartEditor ed;
  part2d::Part2DEmitter* g = ed.GetSystem()->AddEmitter();
  g->Setup(10, "effects/default_part.png");
  ed.SetSelected(g);
  ed.OnKeyDown(Key('4'));
  MoveTo(ed, Vec2(0.3f, 0.2f));
  ed.Tick(0.0f);
  EXPECT_VEC2_NEAR(g->SizeFromMin, Vec2(0.05f, 0.05f));
  EXPECT_VEC2_NEAR(g->SizeToMax, Vec2(0.0f, 0.0f));
}

// PartScene saves only through an open editor. An empty system saves as a success but writes no
// file, and a file without groups fails to load and keeps the current groups.
TEST_F(PartEditorTest, SavingWithoutGroupsWritesNothingAndLoadingNeedsGroups) {
  PartScene scene;
  EXPECT_FALSE(scene.Save("closed.p2d")) << "no particle editor is open";
  part2d::PartEditor ed;
  // Opening it snapshots an empty system: nothing written, and no failure either.
  EXPECT_TRUE(Texts(MSG_ERROR).empty());
  EXPECT_EQ(editor::GetAutoSaveState().index, 2);
  EXPECT_TRUE(scene.Save("empty.p2d"));
  EXPECT_FALSE(std::filesystem::exists("empty.p2d"));
  part2d::Part2DEmitter* g = ed.GetSystem()->AddEmitter();
  g->Setup(10, "effects/default_part.png");
  ASSERT_TRUE(scene.Save("one.p2d"));
  EXPECT_FALSE(scene.Save("no_such_folder/one.p2d"));
  Write("none.p2d", "Part2D = { }\n");
  EXPECT_FALSE(ed.LoadFile("none.p2d"));
  EXPECT_EQ(ed.GetSystem()->GetEmitterCount(), 1);
  ed.SetSelected(g);
  // A successful load replaces the groups with fresh objects and clears the selection, since the
  // selected group is gone.
  EXPECT_TRUE(scene.Load("one.p2d"));
  EXPECT_EQ(ed.GetSelected(), nullptr);
  EXPECT_EQ(ed.GetSystem()->GetEmitterCount(), 1);
  EXPECT_NE(ed.GetSystem()->GetEmitter(0), g);
}

}  // namespace
}  // namespace editor_test
