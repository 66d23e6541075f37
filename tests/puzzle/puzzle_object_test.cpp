/*
 * Drives the puzzle's object kinds with ticks and the fixture's mouse helpers. Pivots turn and
 * snap, pickups follow the cursor and glide into volumes, sliders run along sampled paths, and
 * swap objects keep a home volume and trade places when dropped. Each case adds elements through
 * the fixture or by hand, then ticks so that queued list changes and motion take effect. Further
 * cases cover containment across several rectangles, the order of solving, picking and raising to
 * the top, IDs counted per kind, list edits held back during a pass, and factory failures being
 * logged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "puzzle_fixture.h"

namespace puzzle_test {
namespace {

using ObjectTest = PuzzleFixture;

// A released pivot snaps to the nearest multiple of its snap angle, and an exact half goes up. A
// snap of zero or less leaves the angle alone. At 359 the pivot snaps to 360 rather than wrapping
// to 0.
TEST_F(ObjectTest, PivotSnapsOnReleaseWithTiesGoingUp) {
  struct Case {
    float released;
    float snap;
    float expected;
  };
  const Case cases[] = {
      {45.0f, 90.0f, 90.0f}, {44.9f, 90.0f, 0.0f},  {135.0f, 90.0f, 180.0f},
      {10.0f, 0.0f, 10.0f},  {10.0f, -1.0f, 10.0f}, {359.0f, 90.0f, 360.0f},
  };
  for (const Case& c : cases) {
    PuzzleSystem puzzle;
    auto* pivot = new PuzPivotObject(&puzzle);
    pivot->snapAngle = c.snap;
    pivot->angle.SetAngle(c.released);
    puzzle.Objects().Add(pivot);
    // A zero-length tick is enough to set the snapped target; the hundred ticks that follow let
    // the current angle reach it.
    puzzle.Tick(0.0f);
    EXPECT_FLOAT_EQ(pivot->angle.target, c.expected) << c.released << " snap " << c.snap;
    for (int i = 0; i < 100; ++i) puzzle.Tick(0.05f);
    // fmod makes 360 and 0 compare as the same turn.
    EXPECT_NEAR(std::fmod(pivot->angle.current, 360.0f), std::fmod(c.expected, 360.0f), 1e-3f);
  }
}

// Moving 0.01 from the press point is a squared distance of 0.0001, which is below the turning
// threshold. The move to (0.5, 0.42) sets the starting bearing. Sweeping 85 degrees clockwise
// about the centre then lowers the target by 85, which wraps from 0 to 275.
TEST_F(ObjectTest, PivotTurnsWithTheCursorAboutItsCentreOnceMovedFarEnough) {
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f));
  pivot->snapAngle = 90.0f;
  pivot->targetRotation = 270.0f;
  MoveTo(Vec2(0.55f, 0.5f));
  Ticks(1);  // the press point is the cursor of the last tick before the hold
  Press(Vec2(0.55f, 0.5f));
  ASSERT_EQ(puzzle_.GetHeld(), pivot);
  MoveTo(Vec2(0.56f, 0.5f));  // 0.0001 away: no turning yet
  Ticks(1);
  EXPECT_FLOAT_EQ(pivot->angle.target, 0.0f);
  MoveTo(Vec2(0.5f, 0.42f));  // far enough: turning starts from here
  Ticks(1);
  EXPECT_FLOAT_EQ(pivot->angle.target, 0.0f);
  // A quarter turn clockwise about the centre, in steps of 10 degrees, but 85 in all.
  for (int i = 1; i <= 9; ++i) {
    // 0.0174533 converts degrees to radians. At every step the cursor stays 0.08 from the centre.
    const float a = static_cast<float>(i == 9 ? 85 : i * 10) * 0.0174533f;
    MoveTo(Vec2(0.5f + 0.08f * std::sin(a), 0.5f - 0.08f * std::cos(a)));
    Ticks(1);
  }
  EXPECT_NEAR(pivot->angle.target, 275.0f, 0.01f);
  EXPECT_FALSE(pivot->IsCorrect());
  // On release, 275 snaps to the nearest multiple of 90, which is 270 and equals targetRotation.
  Release();
  Ticks(50);
  EXPECT_FLOAT_EQ(pivot->angle.target, 270.0f);
  EXPECT_TRUE(pivot->IsCorrect());
}

// A target outside 0 to 360 can be solved toward but never reads as correct, while 359.5, inside
// that range, does.
TEST_F(ObjectTest, PivotTargetsOutsideTheTurnRangeAreNeverCorrect) {
  const float targets[] = {361.0f, -1.0f, 720.0f};
  for (float t : targets) {
    PuzzleSystem puzzle;
    auto* pivot = new PuzPivotObject(&puzzle);
    pivot->targetRotation = t;
    pivot->snapAngle = 0.5f;
    puzzle.Objects().Add(pivot);
    // Solve still returns true when the target is out of range.
    EXPECT_TRUE(pivot->Solve());
    for (int i = 0; i < 200; ++i) puzzle.Tick(0.05f);
    EXPECT_FALSE(pivot->IsCorrect()) << t;
  }
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.5f, 0.5f));
  pivot->targetRotation = 359.5f;
  pivot->snapAngle = 0.5f;  // a snap angle also gives the turn its speed
  pivot->Solve();
  Ticks(200);
  EXPECT_TRUE(pivot->IsCorrect());
}

// A pickup glides only when its distance to the volume's centre is strictly below a positive snap
// distance. At 0.125 away with a snap of 0.25 it glides; at exactly 0.25 it does not.
TEST_F(ObjectTest, PickupGlidesOnlyWhenStrictlyInsideAPositiveSnapDistance) {
  struct Case {
    float snap;
    float startX;
    bool glides;
  };
  // The volume's centre is at x = 0.5; the pickup starts to its left.
  const Case cases[] = {
      {-1.0f, 0.49f, false},  // the loaded default never glides, even onto a correct volume
      {0.0f, 0.49f, false},
      {0.25f, 0.25f, false},  // exactly at the snap distance
      {0.25f, 0.375f, true},
  };
  for (const Case& c : cases) {
    PuzzleSystem puzzle;
    puzzle.SetView(Vec2(0.0f, 0.0f), 1.0f);
    auto* v = new PuzVolume(&puzzle);
    v->AddRect(Vec2(0.25f, 0.25f), Vec2(0.75f, 0.75f));
    puzzle.Volumes().Add(v);
    auto* p = new PuzPickupObject(&puzzle);
    p->SetSize(Vec2(0.05f, 0.05f));
    p->SetPosition(Vec2(c.startX, 0.5f));
    p->snapDistance = c.snap;
    p->AddVolume(v, true);
    puzzle.Objects().Add(p);
    puzzle.Tick(0.01f);
    if (c.glides) {
      // One 0.01 s tick moves the pickup 0.02, which is a glide speed of 2 units per second.
      EXPECT_NEAR(p->GetPosition().x, c.startX + 0.02f, 1e-5f) << c.snap << " " << c.startX;
      for (int i = 0; i < 100; ++i) puzzle.Tick(0.01f);
      EXPECT_FLOAT_EQ(p->GetPosition().x, 0.5f);
    } else {
      EXPECT_FLOAT_EQ(p->GetPosition().x, c.startX) << c.snap << " " << c.startX;
    }
  }
}

// The press at (0.32, 0.31) on a pickup at (0.3, 0.3) keeps a grab offset of (0.02, 0.01). The
// cursor at (0.82, 0.81) therefore puts the pickup at (0.8, 0.8), inside its correct volume.
// SolveNext later returns it there and ignores the decoy.
TEST_F(ObjectTest, PickupFollowsTheCursorWithItsGrabOffsetThenSolves) {
  PuzVolume* target = AddVolume(Vec2(0.7f, 0.7f), Vec2(0.9f, 0.9f));
  PuzVolume* decoy = AddVolume(Vec2(0.0f, 0.0f), Vec2(0.2f, 0.2f));
  auto* p = AddObject<PuzPickupObject>(Vec2(0.3f, 0.3f));
  p->AddVolume(decoy, false);
  p->AddVolume(target, true);
  p->snapDistance = 0.05f;
  Press(Vec2(0.32f, 0.31f));
  Ticks(1);
  MoveTo(Vec2(0.82f, 0.81f));
  Ticks(1);
  EXPECT_NEAR(p->GetPosition().x, 0.8f, 1e-5f);
  EXPECT_NEAR(p->GetPosition().y, 0.8f, 1e-5f);
  EXPECT_TRUE(p->IsCorrect());
  Release();
  p->SetPosition(Vec2(0.1f, 0.1f));
  EXPECT_FALSE(p->IsCorrect());
  EXPECT_TRUE(puzzle_.SolveNext());
  EXPECT_TRUE(p->IsCorrect());
  p->RemoveVolume(target);
  EXPECT_FALSE(p->Solve());  // no correct volume left
}

// The slider's target is the path fraction nearest the cursor. Its current value moves toward that
// target at one whole path per second: one 0.25 s tick reaches 0.25, and four more reach the end
// at x 0.9.
TEST_F(ObjectTest, SliderFollowsTheCursorAlongItsPathAtItsSpeed) {
  PuzPath* path = AddPath({Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.9f, 0.5f)});
  auto* s = AddObject<PuzSliderObject>(Vec2(0.0f, 0.0f), Vec2(0.05f, 0.05f));
  // Binding moves the slider to the sample nearest (0.1, 0.6), which is the path's start.
  s->SetPath(path, Vec2(0.1f, 0.6f));
  EXPECT_NEAR(s->GetPosition().x, 0.1f, 0.002f);
  EXPECT_NEAR(s->GetPosition().y, 0.5f, 0.002f);
  Press(s->GetPosition());
  ASSERT_EQ(puzzle_.GetHeld(), s);
  MoveTo(Vec2(0.9f, 0.2f));  // vertical distance counts a tenth
  Ticks(1, 0.25f);
  EXPECT_NEAR(s->target, 1.0f, 0.01f);
  EXPECT_NEAR(s->current, 0.25f, 1e-5f);
  Ticks(4, 0.25f);
  EXPECT_NEAR(s->GetPosition().x, 0.9f, 0.002f);
  // After release the slider stays at the end. It has no correct volume, so Solve returns false.
  Release();
  Ticks(1);
  EXPECT_NEAR(s->GetPosition().x, 0.9f, 0.002f);
  EXPECT_FALSE(s->Solve());
}

// A path with no points or with one point yields no samples. SetPath then leaves the slider
// unbound, and ticks do not move it.
TEST_F(ObjectTest, SliderOnAPathWithoutSamplesStaysUnbound) {
  PuzPath* empty = AddPath({});
  PuzPath* dot = AddPath({Vec2(0.3f, 0.3f)});
  auto* s = AddObject<PuzSliderObject>(Vec2(0.2f, 0.2f));
  for (PuzPath* p : {empty, dot}) {
    s->SetPath(p, Vec2(0.3f, 0.3f));
    EXPECT_EQ(s->GetPath(), nullptr);
    Ticks(1);
    EXPECT_FLOAT_EQ(s->GetPosition().x, 0.2f);
  }
}

// A path that dies lets go of the sliders bound to it, which stay where they are; other
// sliders keep their paths.
TEST_F(ObjectTest, ADeadPathUnbindsItsSlidersOnly) {
  PuzPath* a = AddPath({Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f)});
  PuzPath* b = AddPath({Vec2(0.1f, 0.2f), Vec2(0.9f, 0.2f)});
  auto* onA = AddObject<PuzSliderObject>(Vec2(0.0f, 0.0f), Vec2(0.05f, 0.05f));
  auto* onB = AddObject<PuzSliderObject>(Vec2(0.0f, 0.0f), Vec2(0.05f, 0.05f));
  onA->SetPath(a, Vec2(0.5f, 0.5f));
  onB->SetPath(b, Vec2(0.5f, 0.2f));
  ASSERT_EQ(onA->GetPath(), a);
  const Vec2 at = onA->GetPosition();
  // Marking the path dead unbinds its sliders at once, without waiting for a tick.
  a->SetDead(true);
  EXPECT_EQ(onA->GetPath(), nullptr);
  EXPECT_EQ(onB->GetPath(), b);
  Ticks(2);
  EXPECT_FLOAT_EQ(onA->GetPosition().x, at.x);
  EXPECT_FLOAT_EQ(onA->GetPosition().y, at.y);
}

// Moving an object to a volume puts it at the volume's centre; a swap object makes the volume
// its home instead; no volume changes nothing.
TEST_F(ObjectTest, MoveToVolumeCentresTheObject) {
  PuzVolume* v = AddVolume(Vec2(0.2f, 0.1f), Vec2(0.4f, 0.3f));
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.7f, 0.7f));
  pivot->MoveToVolume(nullptr);
  EXPECT_FLOAT_EQ(pivot->GetPosition().x, 0.7f);
  pivot->MoveToVolume(v);
  // The centre of the volume's single rectangle is (0.3, 0.2).
  EXPECT_NEAR(pivot->GetPosition().x, 0.3f, 1e-6f);
  EXPECT_NEAR(pivot->GetPosition().y, 0.2f, 1e-6f);
  auto* swap = AddObject<PuzSwapObject>(Vec2(0.7f, 0.7f), Vec2(0.05f, 0.05f));
  // A swap object is not moved; the volume becomes its home, and the home decides where it goes.
  swap->MoveToVolume(v);
  EXPECT_EQ(swap->GetHome(), v);
}

// On its first tick, a swap object without a home takes the nearest of its assigned volumes, even
// when that volume is far away. Dropping a swap object onto a volume sends every occupant already
// there to the dropper's old home.
TEST_F(ObjectTest, SwapObjectsTakeTheirNearestVolumeAndTradePlacesWhenDropped) {
  PuzVolume* a = AddVolume(Vec2(0.0f, 0.0f), Vec2(0.2f, 0.2f));
  PuzVolume* b = AddVolume(Vec2(0.4f, 0.0f), Vec2(0.6f, 0.2f));
  PuzVolume* far = AddVolume(Vec2(0.8f, 0.8f), Vec2(1.0f, 1.0f));
  auto* mover = AddObject<PuzSwapObject>(Vec2(0.15f, 0.1f), Vec2(0.05f, 0.05f));
  auto* first = AddObject<PuzSwapObject>(Vec2(0.5f, 0.1f), Vec2(0.05f, 0.05f));
  auto* second = AddObject<PuzSwapObject>(Vec2(0.45f, 0.1f), Vec2(0.05f, 0.05f));
  auto* lonely = AddObject<PuzSwapObject>(Vec2(0.1f, 0.9f), Vec2(0.05f, 0.05f));
  for (PuzSwapObject* o : {mover, first, second}) {
    o->AddVolume(a, false);
    o->AddVolume(b, false);
  }
  // Its only assigned volume is far away: still its home on the first tick.
  lonely->AddVolume(far, true);
  Ticks(1);
  EXPECT_EQ(mover->GetHome(), a);
  EXPECT_EQ(first->GetHome(), b);
  EXPECT_EQ(second->GetHome(), b);
  EXPECT_EQ(lonely->GetHome(), far);
  Ticks(100);
  // Over the hundred ticks the mover has glided to the centre of a, x 0.1.
  EXPECT_FLOAT_EQ(mover->GetPosition().x, 0.1f);
  EXPECT_TRUE(lonely->IsCorrect());

  // Dropped onto b: both of b's occupants go to the mover's old home.
  Press(Vec2(0.1f, 0.1f));
  Ticks(1);
  MoveTo(Vec2(0.52f, 0.1f));
  Ticks(1);
  Release();
  Ticks(1);
  EXPECT_EQ(mover->GetHome(), b);
  EXPECT_EQ(first->GetHome(), a);
  EXPECT_EQ(second->GetHome(), a);
  Ticks(100);
  EXPECT_FLOAT_EQ(first->GetPosition().x, 0.1f);
  EXPECT_FLOAT_EQ(mover->GetPosition().x, 0.5f);

  // Solve sends the occupants of the correct volume to the solver's home.
  first->AddVolume(b, true);
  EXPECT_TRUE(first->Solve());
  EXPECT_EQ(first->GetHome(), b);
  EXPECT_EQ(mover->GetHome(), a);
  Ticks(100);
  EXPECT_TRUE(first->IsCorrect());
}

// Removing a volume's last rectangle kills the volume and drops it from every object's volume list
// at once. The list element goes on the next tick, and a swap object homed there picks a new home
// on the tick after that.
TEST_F(ObjectTest, DeletingVolumesAndSwapObjectsLeavesNoStaleLinks) {
  PuzVolume* a = AddVolume(Vec2(0.0f, 0.0f), Vec2(0.2f, 0.2f));
  PuzVolume* b = AddVolume(Vec2(0.4f, 0.0f), Vec2(0.6f, 0.2f));
  auto* s1 = AddObject<PuzSwapObject>(Vec2(0.1f, 0.1f), Vec2(0.05f, 0.05f));
  auto* s2 = AddObject<PuzSwapObject>(Vec2(0.5f, 0.1f), Vec2(0.05f, 0.05f));
  auto* pickup = AddObject<PuzPickupObject>(Vec2(0.1f, 0.1f), Vec2(0.05f, 0.05f));
  for (PuzObjectBase* o : {static_cast<PuzObjectBase*>(s1), static_cast<PuzObjectBase*>(s2),
                           static_cast<PuzObjectBase*>(pickup)}) {
    o->AddVolume(a, true);
    o->AddVolume(b, false);
  }
  Ticks(1);
  ASSERT_EQ(s1->GetHome(), a);
  ASSERT_EQ(s2->GetHome(), b);

  // The last rectangle goes: the volume is dead at once and gone after the next tick.
  a->RemoveRect(&a->GetRects()[0]);
  EXPECT_TRUE(a->IsDead());
  for (PuzObjectBase* o : puzzle_.Objects().Items()) ASSERT_EQ(o->GetVolumes().size(), 1u);
  Ticks(1);
  EXPECT_EQ(puzzle_.Volumes().Size(), 1u);
  Ticks(1);
  // The swap object homed there took its nearest volume as its new home.
  EXPECT_EQ(s1->GetHome(), b);
  EXPECT_EQ(b->GetOccupants().size(), 2u);

  // A deleted swap object leaves its home's occupants.
  s2->MarkDeleted();
  Ticks(1);
  EXPECT_EQ(puzzle_.Objects().Size(), 2u);
  ASSERT_EQ(b->GetOccupants().size(), 1u);
  EXPECT_EQ(b->GetOccupants()[0], s1);
  Ticks(10);
  // The pickup's only remaining volume, b, is not a correct one, so the pickup never becomes
  // correct.
  EXPECT_FALSE(pickup->IsCorrect());
}

// Containment counts the object's corners across all of the volume's rectangles, not within one. A
// 0.2 box at x 0.5 straddles both halves and is inside, while at x 0.95 its right corners pass x
// 1.
TEST_F(ObjectTest, ContainmentCountsCornersAcrossTheRectanglesOfOneVolume) {
  auto* v = new PuzVolume(&puzzle_);
  v->AddRect(Vec2(0.0f, 0.0f), Vec2(0.5f, 1.0f));
  v->AddRect(Vec2(0.5f, 0.0f), Vec2(1.0f, 1.0f));
  puzzle_.Volumes().Add(v);
  auto* across = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f));
  EXPECT_TRUE(v->ContainsObject(*across));
  across->SetPosition(Vec2(0.95f, 0.5f));
  EXPECT_FALSE(v->ContainsObject(*across));
  // The centre is taken over both rectangles together, giving x 0.5.
  EXPECT_FLOAT_EQ(v->GetCentre().x, 0.5f);
  // Resize swaps a rectangle's corners when min passes max.
  v->Resize(Vec2(-1.2f, 0.0f));
  EXPECT_LE(v->GetRects()[0].minX, v->GetRects()[0].maxX);
}

// An empty puzzle counts as solved, SolveNext has nothing to do and SolveAll succeeds. Once there
// are objects, solving walks the list in order and stops at the first object that cannot solve.
TEST_F(ObjectTest, PuzzleSolvesInListOrder) {
  EXPECT_TRUE(puzzle_.IsSolved());
  EXPECT_FALSE(puzzle_.SolveNext());
  EXPECT_TRUE(puzzle_.SolveAll());

  PuzVolume* v = AddVolume(Vec2(0.7f, 0.7f), Vec2(0.9f, 0.9f));
  auto* slider = AddObject<PuzSliderObject>(Vec2(0.1f, 0.1f));
  slider->AddVolume(v, true);
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.5f, 0.5f));
  pivot->targetRotation = 90.0f;
  EXPECT_FALSE(puzzle_.IsSolved());
  EXPECT_FALSE(puzzle_.SolveAll());  // the slider cannot solve: the pivot is not asked
  EXPECT_FLOAT_EQ(pivot->angle.target, 0.0f);
  EXPECT_FALSE(puzzle_.SolveNext());
  // Inside its correct volume the slider is already solved, so SolveNext moves on to the pivot.
  slider->SetPosition(Vec2(0.8f, 0.8f));
  EXPECT_TRUE(puzzle_.SolveNext());  // now the pivot
  EXPECT_FLOAT_EQ(pivot->angle.target, 90.0f);
}

// Of two overlapping objects, the later one in the list is held. The next tick moves it to the end
// of the list so it draws on top. A press on empty space holds nothing.
TEST_F(ObjectTest, APressHoldsTheUpperObjectWhichRisesToTheTop) {
  auto* lower = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  auto* upper = AddObject<PuzPickupObject>(Vec2(0.52f, 0.5f));
  auto* top = AddObject<PuzPickupObject>(Vec2(0.9f, 0.9f));
  EXPECT_TRUE(lower->IsPickable());  // on, so the room item's hit test sees them
  Press(Vec2(0.51f, 0.5f));
  EXPECT_EQ(puzzle_.GetHeld(), upper);
  Ticks(1);
  EXPECT_EQ(puzzle_.Objects().Items().back(), upper);
  EXPECT_EQ(puzzle_.Objects()[1], top);
  Release();
  EXPECT_EQ(puzzle_.GetHeld(), nullptr);
  Press(Vec2(0.3f, 0.3f));
  EXPECT_EQ(puzzle_.GetHeld(), nullptr);
  Release();
  (void)lower;
}

// IDs are counted within each list, and a new element takes the smallest value not in use. Paths
// start from 0 whatever IDs the volumes hold. Once 0 is changed to 1, the next path gets 0 and the
// one after it gets 2.
TEST_F(ObjectTest, ElementsGetTheLowestFreeIdOfTheirOwnKind) {
  AddVolume(Vec2(0.0f, 0.0f), Vec2(0.1f, 0.1f));
  AddVolume(Vec2(0.0f, 0.0f), Vec2(0.1f, 0.1f));
  PuzPath* p0 = AddPath({Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f)});
  EXPECT_EQ(p0->id, 0);  // whatever IDs the volumes have
  p0->id = 1;
  EXPECT_EQ(AddPath({})->id, 0);
  EXPECT_EQ(AddPath({})->id, 2);
  auto* o = AddObject<PuzPickupObject>(Vec2(0.0f, 0.0f));
  EXPECT_EQ(o->id, 0);
  // Freeing 0 in the object list lets the next object take it.
  o->id = 5;
  EXPECT_EQ(AddObject<PuzPickupObject>(Vec2(0.0f, 0.0f))->id, 0);
}

// During a pass, both the add and the remove are held back until EndPass. Remove returns true for
// a, which is already an item, and false for b, which is not an item yet. After EndPass only b is
// left.
TEST_F(ObjectTest, ListChangesDuringAPassWaitForItsEnd) {
  PuzList<PuzVolume> list;
  auto* a = new PuzVolume(nullptr);
  auto* b = new PuzVolume(nullptr);
  list.Add(a);
  list.BeginPass();
  list.Add(b);
  EXPECT_TRUE(list.Remove(a, true));
  EXPECT_FALSE(list.Remove(b, true));  // not in the items yet
  EXPECT_EQ(list.Size(), 1u);
  list.EndPass();
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list[0], b);
  // A disabled list finds nothing at any point.
  list.SetEnabled(false);
  EXPECT_EQ(list.FindAt(Vec2(0.0f, 0.0f), 0), nullptr);
}

// Each factory failure returns null and logs one error, the visual one even for an empty name.
// ListKinds returns the four object kinds in this order.
TEST_F(ObjectTest, UnknownKindsAreLoggedAndGiveNothing) {
  EXPECT_EQ(CreatePuzObject("lever", &puzzle_), nullptr);
  EXPECT_EQ(CreatePuzzleVisual("", nullptr), nullptr);
  const auto errors = Texts(MSG_ERROR);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "unable to create physics object lever");
  EXPECT_EQ(errors[1], "unable to create visual object ");
  std::vector<std::string> kinds;
  PuzObjectFactory::Instance().ListKinds(kinds);
  EXPECT_EQ(kinds, (std::vector<std::string>{"pivot", "pickup", "slider", "swap"}));
}

}  // namespace
}  // namespace puzzle_test
