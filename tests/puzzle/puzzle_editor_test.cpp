/*
 * Exercises the puzzle's editor by calling its handlers directly. F4 sent to the puzzle opens it,
 * number keys pick brushes, and Space ends the current brush. The fixture adds objects, paths and
 * volumes, and Ticks lets deferred closes and deletions happen. The helpers below always move the
 * editor's mouse before pressing, because brushes act at the editor's own mouse position. Held
 * keys advance by GameClock's frameTime per call. The modifier state is a shared fake that each
 * test sets around one action and resets to 0.
 */
#include "puzzle/puzzle_editor.h"

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "editor/editor_side_panel.h"
#include "graphics/debug_draw.h"
#include "puzzle_fixture.h"

namespace puzzle_test {
namespace {

// Windows virtual-key codes. Digit keys are passed as their characters, such as '1'.
constexpr uint32_t kVkF4 = 0x73, kVkShift = 0x10, kVkControl = 0x11, kVkSpace = 0x20;
constexpr uint32_t kVkLeft = 0x25, kVkRight = 0x27, kVkUp = 0x26, kVkDown = 0x28;

class PuzzleEditorTest : public PuzzleFixture {
 protected:
  PuzzleEditor& Open() {
    puzzle_.OnKeyDown(Key(kVkF4));
    EXPECT_NE(puzzle_.GetEditor(), nullptr);
    return *puzzle_.GetEditor();
  }
  // The editor's mouse goes to the point; a press (and, with release, the release) there.
  void ClickAt(const Vec2& p, uint32_t button = 0, bool release = true) {
    PuzzleEditor* ed = puzzle_.GetEditor();
    ed->OnMouseMove(ed->GetMouse(), p);
    ed->OnButtonDown(Button(button), p);
    if (release) ed->OnButtonUp(Button(button), p);
  }
  void MouseTo(const Vec2& p) {
    PuzzleEditor* ed = puzzle_.GetEditor();
    ed->OnMouseMove(ed->GetMouse(), p);
  }
  // One OnKeyHeld call stands for one frame. A held rate times frameTime gives the step per call.
  void Hold(uint32_t key, int frames) {
    for (int i = 0; i < frames; ++i) puzzle_.GetEditor()->OnKeyHeld(Key(key));
  }
};

TEST_F(PuzzleEditorTest, F4OpensTheEditorWhichTakesTheMouseAndClosesOnF4) {
  auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  PuzzleEditor& ed = Open();
  EXPECT_EQ(ed.helpText, PuzzleEditor::kPuzzleHelp);
  EXPECT_EQ(ed.GetBrushRecords().size(), 7u);
  EXPECT_TRUE(ed.BlocksParentTick() && ed.HidesParent() && ed.TakesAllInput() &&
              ed.HandlesSaveLoad());
  // The press goes through the puzzle, which hands it to the editor instead of the objects.
  Press(Vec2(0.5f, 0.5f));  // goes to the editor: nothing held, the move brush starts
  EXPECT_EQ(puzzle_.GetHeld(), nullptr);
  EXPECT_NE(dynamic_cast<PuzMoveBrush*>(ed.GetBrush()), nullptr);
  // The objects ignore the mouse while the editor is open.
  MoveTo(Vec2(0.1f, 0.1f));
  Ticks(1);
  EXPECT_FLOAT_EQ(o->GetPosition().x, 0.5f);
  Release();

  // F4 while the editor is open only asks it to close. The pointer stays until the next tick
  // removes the editor.
  puzzle_.OnKeyDown(Key(kVkF4));  // to the editor: a close request, no second editor
  EXPECT_EQ(puzzle_.GetEditor(), &ed);
  EXPECT_TRUE(ed.IsClosed());
  Ticks(1);
  EXPECT_EQ(puzzle_.GetEditor(), nullptr);

  Open();
  puzzle_.OpenEditor();  // replaced: the first one is deleted by the puzzle
  puzzle_.CloseEditor();
  EXPECT_EQ(puzzle_.GetEditor(), nullptr);
  // Left open on purpose, so the puzzle's destructor has an editor to delete.
  Open();  // and the puzzle's destructor deletes an open one
}

TEST_F(PuzzleEditorTest, ANewSliderClickedOverAPathIsBoundAtTheNearestPosition) {
  PuzPath* path = AddPath({Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f)});
  PuzzleEditor& ed = Open();
  ed.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<PuzCreateObjectBrush*>(ed.GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(ed.GetSidePanel(), nullptr);
  EXPECT_EQ(ed.GetSidePanel()->GetTitle(), "Bipeds");
  EXPECT_EQ(ed.GetSidePanel()->GetEntries(),
            (std::vector<std::string>{"pivot", "pickup", "slider", "swap"}));
  MouseTo(Vec2(0.3f, 0.2f));
  // Selecting a kind in the panel creates the object at once, with id 0 and a sprite visual using
  // the default image. The object then follows the mouse until placed.
  brush->OnPanelSelect("slider");
  ASSERT_EQ(puzzle_.Objects().Size(), 1u);
  auto* slider = dynamic_cast<PuzSliderObject*>(puzzle_.Objects()[0]);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->id, 0);
  ASSERT_NE(slider->GetVisual(), nullptr);
  EXPECT_EQ(slider->GetVisual()->GetKindName(), "sprite");
  EXPECT_EQ(slider->GetVisual()->GetOwnImage(0), "default_puzzle_image");
  MouseTo(Vec2(0.7f, 0.505f));
  Ticks(1);  // follows the cursor
  EXPECT_FLOAT_EQ(slider->GetPosition().x, 0.7f);
  // The click lands 0.005 below the path at y = 0.5. The test expects the slider to be bound to
  // the path and pulled onto it within 0.002.
  ClickAt(Vec2(0.7f, 0.505f), 0, false);
  EXPECT_EQ(slider->GetPath(), path);
  EXPECT_NEAR(slider->GetPosition().x, 0.7f, 0.002f);
  EXPECT_NEAR(slider->GetPosition().y, 0.5f, 0.002f);
  Ticks(1);
  EXPECT_EQ(ed.GetBrush(), nullptr);  // finished
}

TEST_F(PuzzleEditorTest, VolumeBrushBuildsSelectsAndRemovesRectangles) {
  auto* pickup = AddObject<PuzPickupObject>(Vec2(0.9f, 0.9f));
  PuzzleEditor& ed = Open();
  ed.OnKeyDown(Key('3'));
  editor_test::FakeModifiers() = editor::kModCtrl;
  MouseTo(Vec2(0.1f, 0.1f));
  // The Ctrl press creates the volume. The release then spans a rectangle from the press point to
  // the release point.
  ed.OnButtonDown(Button(0), Vec2(0.1f, 0.1f));  // Ctrl: a new volume
  editor_test::FakeModifiers() = 0;
  ASSERT_EQ(puzzle_.Volumes().Size(), 1u);
  PuzVolume* v = puzzle_.Volumes()[0];
  EXPECT_EQ(v->id, 0);
  MouseTo(Vec2(0.3f, 0.4f));
  ed.OnButtonUp(Button(0), Vec2(0.3f, 0.4f));
  ASSERT_EQ(v->GetRects().size(), 1u);
  EXPECT_EQ(v->GetRects()[0], (PuzRect{0.1f, 0.1f, 0.3f, 0.4f}));

  auto* brush = static_cast<PuzzleVolumeBrush*>(ed.GetBrush());
  // Cleared so the selection below can only come from the click.
  brush->selected = nullptr;
  // A drag shorter than 0.01 on one axis is a click: it selects.
  ClickAt(Vec2(0.2f, 0.2f), 0, false);
  // The drag is 0.05 on x but only 0.005 on y. Being shorter than 0.01 on one axis makes it count
  // as a click, so it selects and adds no rectangle.
  MouseTo(Vec2(0.25f, 0.205f));
  ed.OnButtonUp(Button(0), Vec2(0.25f, 0.205f));
  EXPECT_EQ(brush->selected, v);
  EXPECT_EQ(v->GetRects().size(), 1u);

  // Arrows resize, Ctrl+arrows move the selected volume.
  GameClock::Instance().frameTime = 0.02f;
  // 100 frames of 0.02 s is 2 s. Resizing moves maxX from 0.3 to 0.305, while the Ctrl move below
  // shifts minY from 0.1 to 0.09.
  Hold(kVkRight, 100);
  EXPECT_NEAR(v->GetRects()[0].maxX, 0.305f, 1e-5f);
  editor_test::FakeModifiers() = editor::kModCtrl;
  Hold(kVkUp, 100);
  editor_test::FakeModifiers() = 0;
  EXPECT_NEAR(v->GetRects()[0].minY, 0.09f, 1e-5f);

  // The right-button release removes the volume's only rectangle. The test expects the pickup to
  // lose the volume at once, and the puzzle's list to lose it only after a tick.
  pickup->AddVolume(v, true);
  MouseTo(Vec2(0.2f, 0.2f));
  ed.OnButtonUp(Button(1), Vec2(0.2f, 0.2f));  // removes the last rectangle
  EXPECT_EQ(brush->selected, nullptr);
  EXPECT_TRUE(pickup->GetVolumes().empty());
  Ticks(1);
  EXPECT_TRUE(puzzle_.Volumes().Empty());
}

TEST_F(PuzzleEditorTest, PivotAndRotationBrushes) {
  auto* pickup = AddObject<PuzPickupObject>(Vec2(0.2f, 0.2f));
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.6f, 0.6f));
  gfx_.AddImage("pivot.png", 100, 50);
  pivot->SetVisual("sprite");
  pivot->SetStateImage(0, "pivot.png");
  PuzzleEditor& ed = Open();
  GameClock::Instance().frameTime = 0.5f;

  ed.OnKeyDown(Key('5'));
  auto* pivotBrush = static_cast<PuzObjectPivotBrush*>(ed.GetBrush());
  ClickAt(Vec2(0.2f, 0.2f));
  EXPECT_EQ(pivotBrush->selected, nullptr);  // not a pivot
  ClickAt(Vec2(0.6f, 0.6f));
  EXPECT_EQ(pivotBrush->selected, pivot);
  // With frameTime 0.5, one held frame moves pivot.x by 0.2, from 0.5 to 0.7. Five more frames
  // stop at the upper limit of 1.0.
  Hold(kVkRight, 1);
  EXPECT_FLOAT_EQ(pivot->pivot.x, 0.7f);
  Hold(kVkRight, 5);
  EXPECT_FLOAT_EQ(pivot->pivot.x, 1.0f);
  ed.OnKeyDown(Key(kVkControl));
  EXPECT_FLOAT_EQ(pivot->pivot.x, 0.6f);
  // Clicking the pickup is ignored because it is not a pivot, so the earlier selection is kept.
  ClickAt(Vec2(0.2f, 0.2f));
  EXPECT_EQ(pivotBrush->selected, pivot);  // the selection stays

  ed.OnKeyDown(Key('6'));
  auto* turn = static_cast<PuzSetRotationBrush*>(ed.GetBrush());
  EXPECT_EQ(turn->infoText, "Select an Object using the LMB. Note that bipeds can't be rotated.\n");
  ClickAt(Vec2(0.6f, 0.6f));
  ASSERT_EQ(turn->selected, pivot);
  EXPECT_TRUE(turn->isPivot);
  // One held frame turns by 5 degrees, and the angle wraps into 0 to 360. Editing the initial
  // angle writes both initialRotation and the current angle.
  Hold(kVkLeft, 1);  // 0 - 5 goes round to 355
  EXPECT_FLOAT_EQ(turn->angle, 355.0f);
  EXPECT_FLOAT_EQ(pivot->initialRotation, 355.0f);
  EXPECT_FLOAT_EQ(pivot->angle.current, 355.0f);
  Hold(kVkRight, 2);  // past 360: just above 0
  EXPECT_NEAR(turn->angle, 5.0f, 1e-4f);
  ed.OnKeyDown(Key(kVkControl));  // now the target rotation
  EXPECT_FALSE(turn->editingInitial);
  // The target starts at 0, so three 5-degree frames give 15. The two Up frames raise the snap
  // angle by 5 each, from 90 to 100.
  Hold(kVkRight, 3);
  EXPECT_FLOAT_EQ(pivot->targetRotation, 15.0f);
  Hold(kVkUp, 2);  // snap angle up by 10 from the pivot's 90
  EXPECT_FLOAT_EQ(pivot->snapAngle, 100.0f);
  EXPECT_NE(turn->infoText.find("destination"), std::string::npos);
  EXPECT_NE(turn->infoText.find("UP/DOWN: Setup snap to nearest degree : 100\n"),
            std::string::npos);
  (void)pickup;
}

TEST_F(PuzzleEditorTest, ImageBrushKeepsTheEditedStateAndCyclesVisualKinds) {
  auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  PuzzleEditor& ed = Open();
  ed.OnKeyDown(Key('7'));
  auto* brush = static_cast<PuzSetImageBrush*>(ed.GetBrush());
  ClickAt(Vec2(0.5f, 0.5f));
  ASSERT_EQ(brush->selected, o);
  // Each Shift moves the edited state on by one, and the state is also applied to the selected
  // object.
  for (int i = 0; i < 3; ++i) ed.OnKeyDown(Key(kVkShift));
  EXPECT_EQ(PuzSetImageBrush::EditedState(), 3);
  EXPECT_EQ(o->GetState(), 3);
  // Ctrl cycles the visual kind from none to biped, then item, then sprite, each with its own
  // default image.
  ed.OnKeyDown(Key(kVkControl));  // no visual: a biped
  ASSERT_NE(o->GetVisual(), nullptr);
  EXPECT_EQ(o->GetVisual()->GetKindName(), "biped");
  EXPECT_EQ(o->GetVisual()->GetOwnImage(0), "dog_active_idle");
  ed.OnKeyDown(Key(kVkControl));
  EXPECT_EQ(o->GetVisual()->GetKindName(), "item");
  ed.OnKeyDown(Key(kVkControl));
  EXPECT_EQ(o->GetVisual()->GetKindName(), "sprite");
  EXPECT_EQ(o->GetVisual()->GetOwnImage(0), "default_puzzle_image");
  brush->OnPanelSelect("three.png");
  EXPECT_EQ(o->GetVisual()->GetOwnImage(3), "three.png");
  EXPECT_NE(brush->infoText.find("moving"), std::string::npos);

  ed.OnKeyDown(Key(kVkSpace));
  // The edited state is static, so a new image brush starts where the last one left off. Three
  // more Shifts from 3 come back to 0, since states run from 0 to 5.
  ed.OnKeyDown(Key('7'));  // a new image brush starts at state 3
  EXPECT_EQ(PuzSetImageBrush::EditedState(), 3);
  for (int i = 0; i < 3; ++i) ed.OnKeyDown(Key(kVkShift));
  EXPECT_EQ(PuzSetImageBrush::EditedState(), 0);  // from 5 back to 0
}

TEST_F(PuzzleEditorTest, PathsAreDrawnAddedAndKilledAndObjectsDeletedAndMoved) {
  AddVolume(Vec2(0.0f, 0.0f), Vec2(0.1f, 0.1f));
  PuzPath* old = AddPath({Vec2(0.1f, 0.9f), Vec2(0.9f, 0.9f)});
  old->id = 0;
  auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  PuzzleEditor& ed = Open();
  ed.OnKeyDown(Key('2'));
  // Each left click adds a control point to the brush's spline, giving three.
  ClickAt(Vec2(0.1f, 0.3f));
  ClickAt(Vec2(0.5f, 0.3f));
  ClickAt(Vec2(0.9f, 0.3f));
  // Right button over the old path kills it instead of a node.
  ClickAt(Vec2(0.5f, 0.9f), 1);
  EXPECT_TRUE(old->IsDead());
  ed.OnKeyDown(Key(kVkSpace));  // the brush goes: its spline becomes a path
  ASSERT_EQ(puzzle_.Paths().Size(), 2u);
  // The new path gets id 1 because the old path holds 0. The dead path is only removed by the next
  // tick.
  EXPECT_EQ(puzzle_.Paths()[1]->id, 1);
  EXPECT_EQ(puzzle_.Paths()[1]->Spline().GetControlPointCount(), 3);
  Ticks(1);
  EXPECT_EQ(puzzle_.Paths().Size(), 1u);

  // The delete request deletes nothing while a brush is active.
  ed.OnKeyDown(Key('4'));
  // With the assign brush active, the right click deletes nothing, even after a tick.
  ClickAt(Vec2(0.5f, 0.5f), 1);
  Ticks(1);
  EXPECT_EQ(puzzle_.Objects().Size(), 1u);
  ed.OnKeyDown(Key(kVkSpace));

  // No brush: a click on the object moves it until the next press.
  ClickAt(Vec2(0.5f, 0.5f), 0, false);
  ASSERT_NE(dynamic_cast<PuzMoveBrush*>(ed.GetBrush()), nullptr);
  MouseTo(Vec2(0.7f, 0.6f));
  Ticks(1);
  EXPECT_FLOAT_EQ(o->GetPosition().x, 0.7f);
  ClickAt(Vec2(0.7f, 0.6f), 0, false);
  Ticks(1);
  EXPECT_EQ(ed.GetBrush(), nullptr);
  // No brush: a click on a volume starts the volume brush on it.
  ClickAt(Vec2(0.05f, 0.05f), 0, false);
  auto* volumeBrush = dynamic_cast<PuzzleVolumeBrush*>(ed.GetBrush());
  ASSERT_NE(volumeBrush, nullptr);
  EXPECT_EQ(volumeBrush->selected, puzzle_.Volumes()[0]);
  ed.OnKeyDown(Key(kVkSpace));

  // OnRightClick returns true when it removes an object. The object is gone after a tick, so a
  // second call there finds nothing and returns false.
  EXPECT_TRUE(ed.OnRightClick(Vec2(0.7f, 0.6f)));
  Ticks(1);
  EXPECT_TRUE(puzzle_.Objects().Empty());
  EXPECT_FALSE(ed.OnRightClick(Vec2(0.7f, 0.6f)));
}

TEST_F(PuzzleEditorTest, AssignBrushMarksCorrectAndOptionalVolumes) {
  PuzVolume* a = AddVolume(Vec2(0.0f, 0.0f), Vec2(0.2f, 0.2f));
  PuzVolume* b = AddVolume(Vec2(0.8f, 0.8f), Vec2(1.0f, 1.0f));
  auto* o = AddObject<PuzSwapObject>(Vec2(0.5f, 0.5f));
  PuzzleEditor& ed = Open();
  ed.OnKeyDown(Key('4'));
  auto* brush = static_cast<PuzAssignVolumesBrush*>(ed.GetBrush());
  EXPECT_EQ(brush->infoText, PuzAssignVolumesBrush::kHelpSelect);
  ClickAt(Vec2(0.5f, 0.5f));
  EXPECT_EQ(brush->selected, o);
  EXPECT_EQ(brush->infoText, PuzAssignVolumesBrush::kHelpAssign);
  editor_test::FakeModifiers() = editor::kModCtrl;
  // A Ctrl click assigns the volume as correct, and a plain click assigns it without the correct
  // mark. Entries keep the order they were assigned in.
  ClickAt(Vec2(0.1f, 0.1f));
  editor_test::FakeModifiers() = 0;
  ClickAt(Vec2(0.9f, 0.9f));
  ASSERT_EQ(o->GetVolumes().size(), 2u);
  EXPECT_EQ(o->GetVolumes()[0].volume, a);
  EXPECT_TRUE(o->GetVolumes()[0].correct);
  EXPECT_FALSE(o->GetVolumes()[1].correct);
  // A right click on a's rectangle removes only a's entry, leaving b.
  ClickAt(Vec2(0.1f, 0.1f), 1);
  ASSERT_EQ(o->GetVolumes().size(), 1u);
  EXPECT_EQ(o->GetVolumes()[0].volume, b);
}

// Up and Down move the selected pivot's height within 0..1, at 0.4 per second; without a
// selection they do nothing.
TEST_F(PuzzleEditorTest, PivotBrushUpAndDownMoveThePivotHeight) {
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.6f, 0.6f));
  gfx_.AddImage("pivot.png", 100, 50);
  pivot->SetVisual("sprite");
  pivot->SetStateImage(0, "pivot.png");
  PuzzleEditor& ed = Open();
  GameClock::Instance().frameTime = 0.5f;
  ed.OnKeyDown(Key('5'));
  const float y0 = pivot->pivot.y;
  Hold(kVkDown, 1);
  // Without a selection the key changes nothing.
  EXPECT_FLOAT_EQ(pivot->pivot.y, y0) << "nothing selected";
  ClickAt(Vec2(0.6f, 0.6f));
  // Set by hand so the steps are known. Each frame of 0.5 s moves 0.2, so 0.5 → 0.7, five more
  // frames clamp at 1.0, one Up gives 0.8, and ten more clamp at 0.
  pivot->pivot.y = 0.5f;
  Hold(kVkDown, 1);
  EXPECT_FLOAT_EQ(pivot->pivot.y, 0.7f);
  Hold(kVkDown, 5);
  EXPECT_FLOAT_EQ(pivot->pivot.y, 1.0f);
  Hold(kVkUp, 1);
  EXPECT_FLOAT_EQ(pivot->pivot.y, 0.8f);
  Hold(kVkUp, 10);
  EXPECT_FLOAT_EQ(pivot->pivot.y, 0.0f);
}

// Moving an object that rides paths shows the paths; moving any other object does not.
TEST_F(PuzzleEditorTest, MovingASliderShowsThePaths) {
  AddPath({Vec2(0.1f, 0.9f), Vec2(0.9f, 0.9f)});
  AddPath({Vec2(0.1f, 0.1f), Vec2(0.9f, 0.1f)});
  AddObject<PuzSliderObject>(Vec2(0.3f, 0.5f));
  AddObject<PuzPickupObject>(Vec2(0.7f, 0.5f));
  PuzzleEditor& ed = Open();
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  struct Case {
    Vec2 at;
    uint32_t paths;
  } cases[] = {{Vec2(0.3f, 0.5f), 2u}, {Vec2(0.7f, 0.5f), 0u}};
  for (const Case& c : cases) {
    ClickAt(c.at, 0, false);
    ASSERT_NE(dynamic_cast<PuzMoveBrush*>(ed.GetBrush()), nullptr) << c.at.x;
    // Cleared before the render so the count holds only what the move brush draws.
    draw.Clear();
    ed.GetBrush()->Render(Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(draw.GetSpline2Count(), c.paths) << c.at.x;
    draw.Clear();
    ed.OnKeyDown(Key(kVkSpace));
  }
}

}  // namespace
}  // namespace puzzle_test
