/*
 * Checks the puzzle's Lua file round trip. Save writes the Volumes, Paths and Objects tables in a
 * fixed text layout, and Load reads them back, adding to whatever the puzzle already holds. The
 * fixture moves text through files in the test's working folder, and Texts gathers logged messages
 * by kind so a test can check what a load reported. The cases cover the exact saved text, defaults
 * for missing fields, records that are dropped or skipped, refused paths, the order in which IDs
 * are looked up, and loads and saves that fail.
 */
#include <gtest/gtest.h>

#include "puzzle_fixture.h"

namespace puzzle_test {
namespace {

// Adds one helper that sends inline Lua through the same file path real puzzle files take.
class PuzzleFileTest : public PuzzleFixture {
 protected:
  // Loads the text as a puzzle file into the puzzle.
  bool LoadText(PuzzleSystem& puzzle, const std::string& text) {
    // Each call overwrites the same file name, so a test can load that file again by name
    // afterwards.
    Write("test_puzzle.lua", text);
    return puzzle.Load("test_puzzle.lua");
  }
};

// The exact text Save gives for the scene built in the first test. Numbers are in six-decimal
// fixed form and each level is indented three spaces. Each object's shared fields come before its
// kind's own fields, and links to paths and volumes are written as IDs. Correct is written as 1.
// The slider's Pos is where binding put it, on its path's first point, not the (0, 0) it was
// created at.
constexpr const char* kGolden =
    "Volumes = \n"
    "{ \n"
    "   { \n"
    "      ID = 0,\n"
    "      Volumes = \n"
    "      { \n"
    "         { \n"
    "            Min = { 0.100000, 0.200000 },\n"
    "            Max = { 0.300000, 0.400000 },\n"
    "         }, \n"
    "      }, \n"
    "   }, \n"
    "}\n"
    "\n"
    "Paths = \n"
    "{ \n"
    "   { \n"
    "      ID = 0,\n"
    "      Spline = \n"
    "      { \n"
    "         { \n"
    "            Pos = { 0.100000, 0.500000 },\n"
    "         }, \n"
    "         { \n"
    "            Pos = { 0.900000, 0.500000 },\n"
    "         }, \n"
    "      }, \n"
    "   }, \n"
    "}\n"
    "\n"
    "Objects = \n"
    "{ \n"
    "   { \n"
    "      Type = \"pivot\",\n"
    "      ID = 0,\n"
    "      Pos = { 0.500000, 0.500000 },\n"
    "      Size = { 0.100000, 0.100000 },\n"
    "      Pivot = { 0.500000, 0.200000 },\n"
    "      Rotation = 30.000000,\n"
    "      SnapDistance = 0.000000,\n"
    "      Vis = \"sprite\",\n"
    "      idle = \"zero.png\",\n"
    "      idle = \"zero.png\",\n"
    "      start = \"two.png\",\n"
    "      moving = \"zero.png\",\n"
    "      correct = \"zero.png\",\n"
    "      action = \"zero.png\",\n"
    "      InitialRotation = 30.000000,\n"
    "      TargetRotation = 90.000000,\n"
    "      SnapAngle = 45.000000,\n"
    "   }, \n"
    "   { \n"
    "      Type = \"slider\",\n"
    "      ID = 1,\n"
    "      Pos = { 0.100000, 0.500000 },\n"
    "      Size = { 0.050000, 0.050000 },\n"
    "      Pivot = { 0.500000, 0.200000 },\n"
    "      Rotation = 0.000000,\n"
    "      SnapDistance = 0.000000,\n"
    "      Path = \n"
    "      { \n"
    "         ID = 0,\n"
    "      }, \n"
    "      Volumes = \n"
    "      { \n"
    "         { \n"
    "            ID = 0,\n"
    "            Correct = 1,\n"
    "         }, \n"
    "      }, \n"
    "   }, \n"
    "}\n"
    "\n";

// Builds one volume, one two-point path, a sprite pivot and a slider bound to both. Save must then
// match kGolden byte for byte.
TEST_F(PuzzleFileTest, SaveWritesTheThreeTablesInTheirLayout) {
  PuzVolume* v = AddVolume(Vec2(0.3f, 0.4f), Vec2(0.1f, 0.2f));
  PuzPath* path = AddPath({Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f)});
  auto* pivot = AddObject<PuzPivotObject>(Vec2(0.5f, 0.5f));
  pivot->SetVisual("sprite");
  // Only states 0 and 2 get images of their own; the golden's other state lines carry state 0's
  // image.
  pivot->SetStateImage(0, "zero.png");
  pivot->SetStateImage(2, "two.png");
  pivot->initialRotation = 30.0f;
  pivot->targetRotation = 90.0f;
  pivot->snapAngle = 45.0f;
  // The current angle is saved as Rotation, separately from the initial and target rotations.
  pivot->angle.SetAngle(30.0f);
  auto* slider = AddObject<PuzSliderObject>(Vec2(0.0f, 0.0f), Vec2(0.05f, 0.05f));
  // Binding moves the slider onto the path's start, (0.1, 0.5), which is the Pos the golden
  // expects.
  slider->SetPath(path, Vec2(0.0f, 0.5f));
  // true marks this as the slider's correct volume, saved as Correct = 1.
  slider->AddVolume(v, true);
  ASSERT_TRUE(puzzle_.Save("out.lua"));
  EXPECT_EQ(Read("out.lua"), kGolden);

  // And back: the same text again.
  PuzzleSystem again;
  // Loading the saved text into a fresh system and saving it again must give the same text, so the
  // layout is stable over a round trip.
  ASSERT_TRUE(again.Load("out.lua"));
  ASSERT_TRUE(again.Save("again.lua"));
  EXPECT_EQ(Read("again.lua"), kGolden);
  // Objects keep their file order, so index 1 is the slider. Its path and volume links are rebuilt
  // from the saved IDs to the newly loaded elements.
  auto* back = dynamic_cast<PuzSliderObject*>(again.Objects()[1]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPath(), again.Paths()[0]);
  ASSERT_EQ(back->GetVolumes().size(), 1u);
  EXPECT_TRUE(back->GetVolumes()[0].correct);
}

// Tries two inputs for state 1, an image of its own and an empty string, and checks every slot
// after a save and reload. After the reload, state 0 holds whatever state 1 holds: one.png in the
// first case and zero.png in the second.
TEST_F(PuzzleFileTest, StateZerosImageIsLostOnReload) {
  struct Case {
    const char* stateOne;
    const char* expected;
  };
  const Case cases[] = {{"one.png", "one.png"}, {"", "zero.png"}};
  for (const Case& c : cases) {
    PuzzleSystem puzzle;
    // Built by hand rather than through AddObject, so no ID, position or size is set. Only the
    // kind name is needed, since Save writes it as Type.
    auto* o = new PuzPickupObject(&puzzle);
    o->SetKindName("pickup");
    o->SetVisual("sprite");
    o->SetStateImage(0, "zero.png");
    o->SetStateImage(1, c.stateOne);
    o->SetStateImage(4, "four.png");
    puzzle.Objects().Add(o);
    ASSERT_TRUE(puzzle.Save("images.lua"));
    PuzzleSystem loaded;
    ASSERT_TRUE(loaded.Load("images.lua"));
    const PuzVisual* vis = loaded.Objects()[0]->GetVisual();
    ASSERT_NE(vis, nullptr);
    EXPECT_EQ(vis->GetOwnImage(0), c.expected);
    EXPECT_EQ(vis->GetOwnImage(1), c.expected);
    EXPECT_EQ(vis->GetOwnImage(4), "four.png");
    // A state without an image was written with state 0's.
    EXPECT_EQ(vis->GetOwnImage(2), "zero.png");
  }
}

// One file holds missing fields, unknown kinds, bad shapes and IDs that name nothing; the test
// checks what becomes of each record.
TEST_F(PuzzleFileTest, RecordsTakeTheirDefaultsAndBadShapesAreDropped) {
  ASSERT_TRUE(
      LoadText(puzzle_,
               "Volumes = { { ID = 4, Volumes = { { Min = {0, 0.5}, Max = {1, 0.5} },\n"
               "                                  { Min = {0, 0} } } },\n"
               "            { ID = 5, Volumes = { { Min = {0.2, 0}, Max = {0.4, 0.2} } } },\n"
               "            'junk' }\n"
               "Paths = { { ID = 2, Spline = { { Pos = {0, 0} } } },\n"
               "          { Spline = { { Pos = {0, 0} }, 7, { Pos = {1, 0} } } } }\n"
               "Objects = {\n"
               "  { Type = 'lever', ID = 3 },\n"
               "  { Type = 'pickup', ID = 3, Vis = 'flipbook',\n"
               "    Volumes = { { ID = 5, Correct = true }, { ID = 9, Correct = 1 } } },\n"
               "  { Type = 'swap', ID = 3, Volumes = { { ID = 4, Correct = 1 } } },\n"
               "  { Type = 'pivot', Rotation = 45, InitialRotation = 10,\n"
               "    Volumes = { { ID = 5, Correct = 1 } } },\n"
               "  { Type = 'slider', Path = { ID = 2 } },\n"
               "  { Type = 'slider', Path = { ID = 1 } },\n"
               "}\n"));
  // The bare string 'junk' is not a record, so two volumes remain. The first keeps its element
  // even though both its rectangles are dropped: one has zero height and the other has no Max.
  ASSERT_EQ(puzzle_.Volumes().Size(), 2u);
  EXPECT_TRUE(puzzle_.Volumes()[0]->GetRects().empty());
  EXPECT_EQ(puzzle_.Volumes()[1]->id, 5);
  // Path 2's single point is cleared. The path with no ID keeps -1, skips the bare number 7 in its
  // spline and keeps the two real points.
  ASSERT_EQ(puzzle_.Paths().Size(), 2u);
  EXPECT_EQ(puzzle_.Paths()[0]->Spline().GetControlPointCount(), 0);
  EXPECT_EQ(puzzle_.Paths()[1]->id, -1);
  EXPECT_EQ(puzzle_.Paths()[1]->Spline().GetControlPointCount(), 2);

  ASSERT_EQ(puzzle_.Objects().Size(), 5u);  // the lever is skipped
  PuzObjectBase* pickup = puzzle_.Objects()[0];
  // With no SnapDistance or Size in its record, the pickup gets -1 and a zero size. The flipbook
  // visual is unknown, so the pickup has no visual at all.
  EXPECT_EQ(pickup->id, 3);
  EXPECT_EQ(pickup->GetVisual(), nullptr);
  EXPECT_FLOAT_EQ(pickup->snapDistance, -1.0f);
  EXPECT_FLOAT_EQ(pickup->GetSize().x, 0.0f);
  ASSERT_EQ(pickup->GetVolumes().size(), 1u);  // ID 9 names no volume
  EXPECT_TRUE(pickup->GetVolumes()[0].correct);
  EXPECT_EQ(puzzle_.Objects()[1]->id, 3);  // two records with one ID both keep it
  // The empty volume is still an element: the swap keeps its assignment to it.
  EXPECT_EQ(puzzle_.Objects()[1]->GetVolumes().size(), 1u);

  // The pivot's record has no ID, so it takes the lowest object ID not in use, which is 0, since
  // the two records before it both hold 3.
  auto* pivot = dynamic_cast<PuzPivotObject*>(puzzle_.Objects()[2]);
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->id, 0);                       // the lowest free ID
  EXPECT_FLOAT_EQ(pivot->angle.current, 10.0f);  // the initial rotation wins
  // A missing SnapAngle loads as -1.
  EXPECT_FLOAT_EQ(pivot->snapAngle, -1.0f);
  EXPECT_TRUE(pivot->GetVolumes().empty());  // pivots take no volumes

  auto* bound = dynamic_cast<PuzSliderObject*>(puzzle_.Objects()[3]);
  auto* unbound = dynamic_cast<PuzSliderObject*>(puzzle_.Objects()[4]);
  ASSERT_TRUE(bound && unbound);
  // Path 2 has no points: nothing to bind.
  EXPECT_EQ(bound->GetPath(), nullptr);
  EXPECT_EQ(unbound->GetPath(), nullptr);
  // Sliders without an ID go on counting up from the pivot's 0, taking 1 and then 2.
  EXPECT_EQ(bound->id, 1);
  EXPECT_EQ(unbound->id, 2);

  // Both unknown kinds are logged as errors, but the load as a whole still returns true.
  const auto errors = Texts(MSG_ERROR);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "unable to create physics object lever"),
            errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "unable to create visual object flipbook"),
            errors.end());

  // Written back: the empty volume and the one-point path are left out.
  ASSERT_TRUE(puzzle_.Save("back.lua"));
  PuzzleSystem back;
  ASSERT_TRUE(back.Load("back.lua"));
  // All five objects survive the reload, while the shapeless volume and the one-point path do not.
  EXPECT_EQ(back.Volumes().Size(), 1u);
  EXPECT_EQ(back.Paths().Size(), 1u);
  EXPECT_EQ(back.Objects().Size(), 5u);
}

// A control point a million units away, or one that is NaN (0/0 in Lua), clears that path to no
// points. Each refusal logs one bad-data message, and both path elements stay in the list.
TEST_F(PuzzleFileTest, APathReachingFarOffTheBoardIsRefused) {
  // Sampled every 0.001, such a path would hold a billion samples.
  ASSERT_TRUE(
      LoadText(puzzle_,
               "Paths = { { ID = 1, Spline = { { Pos = {0, 0} }, { Pos = {1e6, 0} } } },\n"
               "          { ID = 2, Spline = { { Pos = {0, 0} }, { Pos = {0/0, 0} } } } }\n"));
  ASSERT_EQ(puzzle_.Paths().Size(), 2u);
  EXPECT_EQ(puzzle_.Paths()[0]->Spline().GetControlPointCount(), 0);
  EXPECT_EQ(puzzle_.Paths()[1]->Spline().GetControlPointCount(), 0);
  EXPECT_EQ(Texts(MSG_BADDATA).size(), 2u);
}

// A slider bound by ID during the load keeps its saved Pos until the first tick, which moves it to
// its path's start at x 0.2.
TEST_F(PuzzleFileTest, ASliderBoundByIdStartsAtItsPathsStart) {
  ASSERT_TRUE(
      LoadText(puzzle_,
               "Paths = { { ID = 7, Spline = { { Pos = {0.2, 0.5} }, { Pos = {0.8, 0.5} } } } }\n"
               "Objects = { { Type = 'slider', Pos = {0.6, 0.6}, Path = { ID = 7 } } }\n"));
  auto* s = dynamic_cast<PuzSliderObject*>(puzzle_.Objects()[0]);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetPath(), puzzle_.Paths()[0]);
  EXPECT_FLOAT_EQ(s->GetPosition().x, 0.6f);
  Ticks(1);
  EXPECT_NEAR(s->GetPosition().x, 0.2f, 1e-3f);
}

// Loading the same text twice appends a second copy of every element, duplicate IDs included.
// Reset then empties all three lists.
TEST_F(PuzzleFileTest, LoadAppendsAndClearEmpties) {
  const std::string text =
      "Volumes = { { ID = 0, Volumes = { { Min = {0, 0}, Max = {1, 1} } } } }\n"
      "Paths = { { ID = 0, Spline = { { Pos = {0, 0} }, { Pos = {1, 1} } } } }\n"
      "Objects = { { Type = 'pickup', ID = 0, Volumes = { { ID = 0, Correct = 1 } } } }\n";
  ASSERT_TRUE(LoadText(puzzle_, text));
  ASSERT_TRUE(puzzle_.Load("test_puzzle.lua"));
  EXPECT_EQ(puzzle_.Volumes().Size(), 2u);
  EXPECT_EQ(puzzle_.Paths().Size(), 2u);
  EXPECT_EQ(puzzle_.Objects().Size(), 2u);
  // The second record finds the later volume with ID 0 (searched from the last).
  EXPECT_EQ(puzzle_.Objects()[1]->GetVolumes()[0].volume, puzzle_.Volumes()[1]);
  EXPECT_TRUE(puzzle_.Reset());
  EXPECT_TRUE(puzzle_.Objects().Empty());
  EXPECT_TRUE(puzzle_.Volumes().Empty());
  EXPECT_TRUE(puzzle_.Paths().Empty());
}

// Load returns false and logs an error when the file is missing or its Lua does not parse. Save
// returns false when the file cannot be opened or cannot be written.
TEST_F(PuzzleFileTest, FailuresAnswerFalse) {
  EXPECT_FALSE(puzzle_.Load("puzzle/missing.lua"));
  const auto errors = Texts(MSG_ERROR);
  EXPECT_NE(std::find(errors.begin(), errors.end(),
                      "\t Error loading Puzzle system object puzzle/missing.lua"),
            errors.end());
  // The outer table is never closed, so the chunk fails to parse and nothing is added.
  EXPECT_FALSE(LoadText(puzzle_, "Objects = { { Type = 'pickup' } \n"));  // does not run
  EXPECT_TRUE(puzzle_.Objects().Empty());

  // One object gives Save something to write, so the write to /dev/full has data to fail on.
  AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  EXPECT_FALSE(puzzle_.Save("no/such/folder/out.lua"));
  EXPECT_FALSE(puzzle_.Save("/dev/full"));  // every write fails
  // The same puzzle still saves to a writable path, so the two failures come from the targets, not
  // from the puzzle's state.
  EXPECT_TRUE(puzzle_.Save("fine.lua"));
}

}  // namespace
}  // namespace puzzle_test
