// The tangram: the grid closure and same-place rule, the pieces and layout of a level file,
// and the minigame's drag, turn, hint, skip and scatter over a room of the minigame fixture.
// Shapes are 128 x 96 pixel pictures on the 1024 x 768 screen: 0.125 x 0.125 fractions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_minigame_tanagram.h"
#include "hom/puzzles/hom_tanagram_element_set.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "hom/puzzles/hom_tanagram_types.h"
#include "puzzle_drag_fixture.h"
#include "script/state_cache.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"

namespace {

using puzzle_test::PuzzleDragTest;

// A notch: solid but for a small top-right corner, so every quarter turn looks different.
bool Notch(int x, int y) { return !(x >= 96 && y < 24); }

// The second TangramData entry has no Name and the third repeats 'demo';
// RoundNamesAndMissingRecords checks both are left out. The 'lost' record names no TangramData
// record, and 'tanrot' adds the rotate item animation.
class TangramTest : public PuzzleDragTest {
 protected:
  TangramTest() {
    hom::RegisterTangramPuzzleKinds();
    gfx_.AddImage("sq.png", 128, 96);
    // The notch picture has a mask, so hit tests and draws differ between quarter turns.
    gfx_.AddImage("notch.png", 128, 96, &Notch);
    std::filesystem::create_directories(dir_.File("tangram"));
    std::filesystem::create_directories(dir_.File("infos"));
    dir_.Write("infos/tangram.lua",
               "TangramData = { { Name = 'demo', File = 'demo' }, { File = 'nameless' },"
               " { Name = 'demo', File = 'second' } }");
    Minigames("{ Name = 'tan', Type = 'tangram', CustomData = 'demo', Layout = 'tanlay' },"
              "{ Name = 'lost', Type = 'tangram', CustomData = 'none', Layout = 'tanlay' },"
              "{ Name = 'tanrot', Type = 'tangram', CustomData = 'demo', Layout = 'tanlay',"
              "  ItemAnim = 'rotate' }");
  }
  // The TangramData singleton is reset so no record reaches the next test.
  ~TangramTest() override { hom::TangramData::ResetInstance(); }

  // Seeds of both bases at (0.25, 0.25), stepping 0.125 right and down.
  void Grid(const std::string& name = "tangram/g.lua", int rotations = 4,
            int notchRotations = 4) {
    // Besides the two seeds, the grid lists an entry naming base 5, which does not exist, and one
    // with no Displacements; Load drops both, leaving 2 elements.
    dir_.Write(name, "TangramGrid = { RotationCount = " + std::to_string(rotations) +
                         ", ElementBases = { { Image = 'sq.png', RotationCount = 1 },"
                         " { Image = 'notch.png', RotationCount = " +
                         std::to_string(notchRotations) +
                         " } }, Elements = {"
                         " { ElementBase = 0, Rotation = 0, Pos = { 0.25, 0.25 },"
                         "   Displacements = { { x = 0.125, y = 0 }, { x = 0, y = 0.125 } } },"
                         " { ElementBase = 1, Rotation = 0, Pos = { 0.25, 0.25 },"
                         "   Displacements = { { x = 0.125, y = 0 } } },"
                         " { ElementBase = 5, Displacements = {} },"
                         " { ElementBase = 0 } } }");
  }
  // Piece 1: two squares centred at (0.25, 0.3125) and (0.375, 0.3125); piece 2: a notch at
  // (0.3125, 0.4375); piece 3: a square at (0.5, 0.3125); piece 4 names no base and goes.
  void Level(const std::string& name = "tangram/demo.lua") {
    // The level's grid file is written alongside it; piece 4 names base 7, which does not exist,
    // so the load drops it with a log line and the layout gets 2 + 1 + 1 = 4 elements.
    Grid();
    dir_.Write(name,
               "Tangram = { Grid = 'tangram/g.lua', Layout = { Pos = { 0.5, 0.5 } }, Pieces = {"
               " { Pos = { 0.3125, 0.3125 }, Elements = { { Pos = { -0.0625, 0 }, Idx = 0 },"
               "   { Pos = { 0.0625, 0 }, Idx = 0 } } },"
               " { Pos = { 0.3125, 0.4375 }, Elements = { { Pos = { 0, 0 }, Idx = 1 } } },"
               " { Pos = { 0.5, 0.3125 }, Elements = { { Pos = { 0, 0 }, Idx = 0 } } },"
               " { Pos = { 0.7, 0.7 }, Elements = { { Pos = { 0, 0 }, Idx = 7 } } } } }");
  }
  hom::HOMMinigameTanagram* OpenTangram(const std::string& record = "tan") {
    auto* game = Open<hom::HOMMinigameTanagram>("tangram", record);
    // The play area is the whole screen, so drag and click points are screen fractions.
    if (game) game->playBottomRight = Vec2(1.0f, 1.0f);  // the whole screen
    return game;
  }
  // A place built by hand for PositionMatches: a base, a centre and a rotation step.
  static hom::TanagramPosition At(hom::TanagramElementBase* base, float x, float y, int r) {
    hom::TanagramPosition p;
    p.base = base;
    p.position = Vec2(x, y);
    p.rotation = r;
    return p;
  }
  // How many pieces lie on the layout's given slot.
  static size_t Links(hom::TanagramLayout* layout, size_t slot) {
    return layout->GetSlot(slot)->links.size();
  }

  graphics_test::FakeGraphics gfx_;
};

// ---- grid ----------------------------------------------------------------------------------

TEST_F(TangramTest, GridClosureTable) {
  struct Case {
    const char* name;
    const char* elements;
    size_t positions;
  };
  // From 0.25 a 0.125 step reaches 0.375, 0.5, 0.625 and 0.75, five places; from 0.5 both ways
  // reach 0.25 and 0.75, five again; overlapping seeds share those places; a 0.01 step lands on a
  // place that counts as the same; a 0.5 step leaves the bounds at once; a seed outside the bounds
  // is still kept.
  const Case cases[] = {
      {"no displacements", "{ ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements = {} }", 1},
      {"a row to the bound",
       "{ ElementBase = 0, Pos = { 0.25, 0.5 }, Displacements = { { x = 0.125, y = 0 } } }", 5},
      {"both ways stops", "{ ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements ="
                          " { { x = 0.125, y = 0 }, { x = -0.125, y = 0 } } }", 5},
      {"overlapping seeds",
       "{ ElementBase = 0, Pos = { 0.25, 0.5 }, Displacements = { { x = 0.125, y = 0 } } },"
       "{ ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements = { { x = 0.125, y = 0 } } }", 5},
      {"near places merge",
       "{ ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements = { { x = 0.01, y = 0 } } }", 1},
      {"other base is another place",
       "{ ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements = {} },"
       "{ ElementBase = 1, Pos = { 0.5, 0.5 }, Displacements = {} }", 2},
      {"steps out of bounds",
       "{ ElementBase = 0, Pos = { 0.5, 0.5 }, Displacements = { { x = 0.5, y = 0 } } }", 1},
      {"seed outside kept",
       "{ ElementBase = 0, Pos = { 0.1, 0.1 }, Displacements = { { x = 0.01, y = 0 } } }", 1},
  };
  // Each case rewrites the same file and reloads it from the script cache before loading a fresh
  // grid.
  for (const Case& c : cases) {
    dir_.Write("tangram/c.lua", std::string("TangramGrid = { RotationCount = 4, ElementBases ="
                                            " { { Image = 'sq.png', RotationCount = 1 },"
                                            " { Image = 'notch.png', RotationCount = 4 } },"
                                            " Elements = { ") +
                                    c.elements + " } }");
    script::StateCache::Instance().Reload("tangram/c.lua");
    hom::TanagramGrid grid;
    ASSERT_TRUE(grid.Load("tangram/c.lua")) << c.name;
    EXPECT_EQ(grid.positions.size(), c.positions) << c.name;
    // Every place has a node of its own.
    EXPECT_EQ(grid.nodes.size(), grid.positions.size()) << c.name;
  }
}

TEST_F(TangramTest, TheWalkStopsAtTenThousandNodes) {
  // A shape without a picture never matches, so every tiny step would be a new place.
  dir_.Write("tangram/big.lua",
             "TangramGrid = { RotationCount = 1, ElementBases = { { RotationCount = 1 } },"
             " Elements = { { ElementBase = 0, Pos = { 0.2, 0.5 },"
             " Displacements = { { x = 0.00001, y = 0 } } } } }");
  hom::TanagramGrid grid;
  ASSERT_TRUE(grid.Load("tangram/big.lua"));
  // The walk stops at the cap; the count may run up to two past it.
  EXPECT_GE(grid.positions.size(), 10000u);
  EXPECT_LE(grid.positions.size(), 10002u);
}

TEST_F(TangramTest, SamePlaceRule) {
  Grid();
  hom::TanagramGrid grid;
  ASSERT_TRUE(grid.Load("tangram/g.lua"));
  hom::TanagramElementBase* sq = grid.GetBase(0);
  hom::TanagramElementBase* notch = grid.GetBase(1);
  struct Case {
    hom::TanagramElementBase* a;
    int ra;
    hom::TanagramElementBase* b;
    float dx;
    int rb;
    int offset;
    bool same;
  };
  // The notch's base has 4 steps: 6 mod 4 = 2 matches rotation 2 and 5 mod 4 = 1 does not; with an
  // offset of 1, 1 + 1 = 2 matches; the square's base has count 1, so every turn matches; the
  // tolerance 0.1 of the 0.125 width is 0.0125, so a 0.0124 shift matches and 0.0126 does not.
  const Case cases[] = {
      {notch, 2, notch, 0.0f, 6, 0, true},   // 6 mod 4 is 2
      {notch, 2, notch, 0.0f, 5, 0, false},
      {notch, 2, notch, 0.0f, 1, 1, true},   // the set's rotation adds
      {sq, 0, sq, 0.0f, 3, 0, true},         // symmetric under every step
      {sq, 0, notch, 0.0f, 0, 0, false},     // another shape
      {sq, 0, sq, 0.0124f, 0, 0, true},      // within 0.1 of the 0.125 width
      {sq, 0, sq, 0.0126f, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.PositionMatches(At(c.a, 0.5f, 0.5f, c.ra), At(c.b, 0.5f + c.dx, 0.5f, c.rb),
                                   c.offset, 0.1f),
              c.same)
        << c.ra << " " << c.rb << " " << c.dx;
  }
}

TEST_F(TangramTest, RotationCountsOutOfRangeOrNotDividingBecomeOneWithALogLine) {
  struct Case {
    int grid;
    int notch;
    int gridAfter;
    int notchAfter;
    const char* logged;
  };
  const Case cases[] = {
      {0, 1, 1, 1, "RotationCount 0 is outside 1..12"},
      {13, 1, 1, 1, "RotationCount 13 is outside 1..12"},
      {4, 3, 4, 1, "element base 1 RotationCount 3 does not divide 4"},
      {4, 0, 4, 1, "element base 1 RotationCount 0 does not divide 4"},
      {12, 6, 12, 6, nullptr},
  };
  // Each case writes its counts into one file and reloads it; a grid count outside 1..12 and a
  // base count that does not divide the grid's both fall back to 1 and log, while 6 dividing 12 is
  // kept.
  for (const Case& c : cases) {
    Grid("tangram/r.lua", c.grid, c.notch);
    script::StateCache::Instance().Reload("tangram/r.lua");
    hom::TanagramGrid grid;
    ASSERT_TRUE(grid.Load("tangram/r.lua"));
    EXPECT_EQ(grid.RotationCount, c.gridAfter);
    EXPECT_EQ(grid.GetBase(1)->RotationCount, c.notchAfter);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    // Nothing divides by zero afterwards.
    EXPECT_TRUE(grid.GetBase(1)->IsSameOrientation(7, 7 + c.notchAfter));
  }
}

TEST_F(TangramTest, LoadFailuresAndDroppedElements) {
  hom::TanagramGrid grid;
  // A file that is missing, and one with no element bases, both fail; the failed load leaves the
  // file name empty.
  EXPECT_FALSE(grid.Load("tangram/missing.lua"));
  dir_.Write("tangram/nobase.lua", "TangramGrid = { RotationCount = 4, ElementBases = {} }");
  EXPECT_FALSE(grid.Load("tangram/nobase.lua"));
  EXPECT_TRUE(grid.fileName.empty());
  Grid();
  ASSERT_TRUE(grid.Load("tangram/g.lua"));
  EXPECT_EQ(grid.elements.size(), 2u);  // base 5 and the entry without displacements dropped
  EXPECT_EQ(grid.fileName, "tangram/g.lua");
}

TEST_F(TangramTest, GridRoundTripAfterABaseRemoval) {
  Grid();
  hom::TanagramGrid grid;
  ASSERT_TRUE(grid.Load("tangram/g.lua"));
  // Removing the square's only element removes its base as well, and the notch's base is
  // renumbered to 0.
  grid.RemoveElement(grid.elements[0].get());
  ASSERT_EQ(grid.bases.size(), 1u);
  EXPECT_EQ(grid.bases[0]->index, 0);
  EXPECT_EQ(grid.bases[0]->GetImageName(), "notch.png");
  // Index -1 appends: the notch had one step, so the new one is index 1; index 5 is past the end
  // and is refused with -1.
  EXPECT_EQ(grid.SetDisplacement(grid.elements[0].get(), Vec2(0.0f, 0.125f), -1), 1);
  EXPECT_EQ(grid.SetDisplacement(grid.elements[0].get(), Vec2(0.0f, 0.125f), 5), -1);
  // Turning back one step from 0 wraps to 3 with 4 steps.
  grid.RotateElement(grid.elements[0].get(), -1);
  EXPECT_EQ(grid.elements[0]->Rotation, 3);
  grid.BuildPositions();
  // Saved under a full path: the stored name is the last folder and the file.
  std::filesystem::create_directories(dir_.File("deep/tangram"));
  // Saved under a full path, the grid stores only the last folder and file name; the copy into the
  // data folder lets a load find it by that name.
  ASSERT_TRUE(grid.Save(dir_.File("deep/tangram/g2.lua")));
  EXPECT_EQ(grid.fileName, "tangram/g2.lua");
  std::filesystem::copy_file(dir_.File("deep/tangram/g2.lua"), dir_.File("tangram/g2.lua"));

  hom::TanagramGrid again;
  ASSERT_TRUE(again.Load(grid.fileName));
  EXPECT_EQ(again.RotationCount, 4);
  ASSERT_EQ(again.bases.size(), 1u);
  EXPECT_EQ(again.bases[0]->GetImageName(), "notch.png");
  EXPECT_EQ(again.bases[0]->RotationCount, 4);
  ASSERT_EQ(again.elements.size(), 1u);
  EXPECT_EQ(again.elements[0]->base, again.bases[0].get());
  EXPECT_EQ(again.elements[0]->Rotation, 3);
  EXPECT_EQ(again.elements[0]->Displacements.size(), 2u);
  // Both grids walk the same places from the same seed and steps, so they are compared position by
  // position.
  ASSERT_EQ(again.positions.size(), grid.positions.size());
  for (size_t i = 0; i < grid.positions.size(); ++i) {
    EXPECT_NEAR(again.positions[i]->position.x, grid.positions[i]->position.x, 1e-5f);
    EXPECT_NEAR(again.positions[i]->position.y, grid.positions[i]->position.y, 1e-5f);
  }
  // A folder that does not exist cannot be opened, so the save fails and logs.
  EXPECT_FALSE(grid.Save(dir_.File("no/such/folder/g.lua")));
  EXPECT_TRUE(Logged("Unable to open file!"));
}

TEST_F(TangramTest, DataPathsSplitAtBothSlashes) {
  // Only the last folder and the file name are kept, whichever slash separates them; a bare file
  // name stays as it is.
  EXPECT_EQ(hom::TanagramDataPath("/a/b/tangram/g.lua"), "tangram/g.lua");
  EXPECT_EQ(hom::TanagramDataPath("C:\\game\\tangram\\g.lua"), "tangram/g.lua");
  EXPECT_EQ(hom::TanagramDataPath("tangram/g.lua"), "tangram/g.lua");
  EXPECT_EQ(hom::TanagramDataPath("g.lua"), "g.lua");
}

TEST_F(TangramTest, ToggleMarksAndClearsWithMinusOne) {
  Grid();
  hom::TanagramGrid grid;
  ASSERT_TRUE(grid.Load("tangram/g.lua"));
  grid.TogglePositionsAt(Vec2(0.25f, 0.25f), true);  // the square and the notch seed
  std::vector<hom::TanagramPosition*> marked;
  grid.CollectMarked(marked);
  EXPECT_EQ(marked.size(), 2u);
  // A point off the screen, (-1, -1), clears every mark.
  grid.TogglePositionsAt(Vec2(-1.0f, -1.0f), true);
  marked.clear();
  grid.CollectMarked(marked);
  EXPECT_TRUE(marked.empty());
}

// A turned shape's drawn pixels are its hit area: the point's place in the drawn quad, read
// through the picture's mask, says whether the hit test takes it.
TEST_F(TangramTest, TurnedShapeDrawsWhereItHits) {
  Grid();
  hom::TanagramGrid grid;
  ASSERT_TRUE(grid.Load("tangram/g.lua"));
  hom::TanagramElementBase* notch = grid.GetBase(1);
  for (int rotation = 0; rotation < 4; ++rotation) {
    gfx_.draws.clear();
    const Vec2 centre(0.5f, 0.5f);
    // Each quarter turn is drawn around the screen centre as a single textured quad.
    notch->Draw(centre, 15, rotation, 10.0f);
    ASSERT_EQ(gfx_.draws.size(), 1u);
    const std::vector<ScreenVertex>& v = gfx_.draws[0].vertices;
    ASSERT_GE(v.size(), 3u);
    // The quad is a parallelogram: solve p = v0 + a (v1 - v0) + b (v2 - v0) for u, v.
    const float ax = v[1].x - v[0].x, ay = v[1].y - v[0].y;
    const float bx = v[2].x - v[0].x, by = v[2].y - v[0].y;
    const float det = ax * by - ay * bx;
    // A quad of almost no area would make the division below blow up.
    ASSERT_GT(std::fabs(det), 1.0f);
    int checked = 0;
    int solid = 0;
    // Samples every 6 pixels over a square around the screen centre, (512, 384) on the 1024 x 768
    // screen.
    for (int py = 300; py < 470; py += 6) {
      for (int px = 430; px < 600; px += 6) {
        const float dx = static_cast<float>(px) - v[0].x, dy = static_cast<float>(py) - v[0].y;
        const float a = (dx * by - dy * bx) / det;
        const float b = (ax * dy - ay * dx) / det;
        // The weights carry the texture coordinates across the quad; scaling by 128 x 96 gives the
        // mask pixel under the screen point.
        const float u = v[0].u + a * (v[1].u - v[0].u) + b * (v[2].u - v[0].u);
        const float w = v[0].v + a * (v[1].v - v[0].v) + b * (v[2].v - v[0].v);
        const float mx = u * 128.0f, my = w * 96.0f;
        // Skip points within two mask pixels of an edge of the picture or of the notch.
        auto near = [](float t, float edge) { return std::fabs(t - edge) < 2.0f; };
        if (near(mx, 0) || near(mx, 128) || near(my, 0) || near(my, 96) || near(mx, 96) ||
            near(my, 24))
          continue;
        const bool drawn = mx > 0 && mx < 128 && my > 0 && my < 96 &&
                           Notch(static_cast<int>(mx), static_cast<int>(my));
        const Vec2 point(static_cast<float>(px) / 1024.0f, static_cast<float>(py) / 768.0f);
        // The sprite's quick circle test is taken in screen fractions and clips the far
        // corners of a turned picture; judge the area inside it.
        const Vec2 d = point - centre;
        if (d.x * d.x + d.y * d.y > 0.085f * 0.085f) continue;
        EXPECT_EQ(notch->HitTest(point - centre, rotation, 10.0f), drawn)
            << "rotation " << rotation << " at " << px << ", " << py;
        ++checked;
        solid += drawn ? 1 : 0;
      }
    }
    // Enough points are checked, and both solid and empty pixels among them, for each turn to test
    // both outcomes.
    EXPECT_GT(checked, 200);
    EXPECT_GT(solid, 50);
    EXPECT_LT(solid, checked);
  }
}

// ---- level, pieces and layout --------------------------------------------------------------

TEST_F(TangramTest, LevelBuildsPiecesAndLayoutAndDropsBadElements) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  // Three pieces remain: the one naming base 7 was dropped and logged.
  ASSERT_EQ(game->pieces.size(), 3u);  // the piece without a known base is gone
  EXPECT_TRUE(Logged("names no element base 7"));
  ASSERT_NE(game->tanLayout, nullptr);
  EXPECT_EQ(game->tanLayout->GetElementCount(), 4u);
  // The second piece's colour index is 1, and names start from tan_piece001.
  EXPECT_EQ(game->pieces[1]->colorIndex, 1);
  EXPECT_EQ(game->pieces[0]->GetName(), "tan_piece001");
  // Two 0.125 squares side by side make the domino 0.25 wide, and its top-left x is 0.3125 - 0.125
  // = 0.1875.
  EXPECT_NEAR(game->pieces[0]->GetSize().x, 0.25f, 1e-5f);
  EXPECT_NEAR(game->pieces[0]->GetPosition(true).x, 0.1875f, 1e-5f);
  // No tanlay waypoints were written, so the scatter logs and the pieces keep the places the file
  // gave them.
  EXPECT_TRUE(Logged("Can't randomize tangram pieces if there is no valid layout!"));
}

TEST_F(TangramTest, LevelRoundTrip) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  // The saved copy is loaded by a second game and compared shape by shape: offsets and base
  // indices.
  ASSERT_TRUE(game->Save(dir_.File("tangram/copy.lua")));
  auto* again = new hom::HOMMinigameTanagram(parent_);
  std::unique_ptr<hom::HOMMinigameTanagram> keep(again);
  ASSERT_TRUE(again->Load("tangram/copy.lua"));
  ASSERT_EQ(again->pieces.size(), game->pieces.size());
  for (size_t i = 0; i < game->pieces.size(); ++i) {
    hom::TanagramPiece* a = game->pieces[i];
    hom::TanagramPiece* b = again->pieces[i];
    ASSERT_EQ(a->GetElementCount(), b->GetElementCount());
    for (size_t k = 0; k < a->GetElementCount(); ++k) {
      EXPECT_NEAR(a->GetElement(k)->position.x, b->GetElement(k)->position.x, 1e-5f);
      EXPECT_NEAR(a->GetElement(k)->position.y, b->GetElement(k)->position.y, 1e-5f);
      EXPECT_EQ(a->GetElement(k)->base->index, b->GetElement(k)->base->index);
    }
  }
  EXPECT_EQ(again->tanLayout->GetElementCount(), 4u);
  auto* empty = new hom::HOMMinigameTanagram(parent_);
  std::unique_ptr<hom::HOMMinigameTanagram> keepEmpty(empty);
  // A game with nothing loaded has nothing to save, so Save fails.
  EXPECT_FALSE(empty->Save(dir_.File("tangram/none.lua")));  // nothing to write
}

TEST_F(TangramTest, DropsLinkNearTheSlotAndNotHalfAShapeAway) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  hom::TanagramPiece* square = game->pieces[2];
  const Vec2 home = square->GetPosition(true);
  // Half a shape to the right: no slot within 0.5 of the width.
  Drag(Vec2(0.5f, 0.3125f), Vec2(0.5f + 0.0625f + 0.001f, 0.3125f + 0.07f));
  EXPECT_FALSE(square->linked);
  EXPECT_GT(square->GetPosition(true).x, home.x + 0.06f);
  // Closer: it snaps exactly onto the slot.
  const Vec2 at = square->GetCentre();
  // Dropped 0.03 right and 0.02 up of its slot, it links and snaps exactly onto the slot.
  Drag(at, Vec2(0.5f + 0.03f, 0.3125f - 0.02f));
  EXPECT_TRUE(square->linked);
  EXPECT_NEAR(square->GetPosition(true).x, home.x, 1e-5f);
  EXPECT_NEAR(square->GetPosition(true).y, home.y, 1e-5f);
}

TEST_F(TangramTest, TwoPiecesOnOneSlotLeaveTheLayoutIncompleteAndDrawTheOverlap) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  hom::TanagramLayout* layout = game->tanLayout;
  // Linking every piece where the file put it fills every slot, so the layout is complete and
  // IsWon marks the game solved.
  for (hom::TanagramPiece* p : game->pieces) p->linked = layout->TryLink(p);
  EXPECT_TRUE(layout->IsComplete());
  game->IsWon();
  EXPECT_TRUE(game->solved);

  Level();
  auto* second = OpenTangram();
  layout = second->tanLayout;
  for (hom::TanagramPiece* p : second->pieces) p->linked = layout->TryLink(p);
  // Lay the single square over the right half of the two-square piece.
  Drag(Vec2(0.5f, 0.3125f), Vec2(0.375f, 0.3125f));
  EXPECT_TRUE(second->pieces[2]->linked);
  EXPECT_EQ(Links(layout, 1), 2u);
  EXPECT_FALSE(layout->IsComplete());
  gfx_.draws.clear();
  layout->DrawOverlaps();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  // One overlap quad is drawn for the doubly filled slot, in this colour.
  EXPECT_EQ(gfx_.draws[0].vertices[0].color, 0xff404080u);
  // The developer's info text counts the pieces on each slot, at the slot.
  FontManager& fonts = FontManager::Instance();
  fonts.ClearQueue();
  layout->GetInfoText(Vec2(0.0f, 0.0f), 1.0f, false);
  std::vector<std::string> counts;
  for (const auto& q : fonts.GetQueue()) counts.push_back(q.text);
  ASSERT_GE(counts.size(), 2u);
  // The second queued text is slot 1's count, 2, placed at that slot's x.
  EXPECT_EQ(counts[1], "2");
  EXPECT_FLOAT_EQ(fonts.GetQueue()[1].position.x, layout->GetSlot(1)->position.x);
  fonts.ClearQueue();
  // Picking it up again detaches it.
  Drag(Vec2(0.375f, 0.3125f), Vec2(0.5f, 0.3125f));
  EXPECT_EQ(Links(layout, 1), 1u);
  EXPECT_TRUE(layout->IsComplete());

  hom::TanagramGrid grid;
  hom::TanagramLayout empty(nullptr, &grid);
  // A layout with no slots counts as complete.
  EXPECT_TRUE(empty.IsComplete());
}

TEST_F(TangramTest, AClickTurnsOneStepAndTriesToLinkWhereItLies) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  hom::TanagramPiece* notch = game->pieces[1];
  const Vec2 c = notch->GetCentre();
  // Each press and release on the notch turns it one quarter step; only the fourth brings it back
  // to step 0, the only turn of the notch that fits its slot, so only then does it link.
  for (int step = 1; step <= 4; ++step) {
    Mouse(c, true);
    Frame();
    Mouse(c, false);
    Frame();
    EXPECT_EQ(notch->rotation, step % 4);
    EXPECT_NEAR(notch->GetRotation(), static_cast<float>(step % 4) * 90.0f, 1e-4f);
    EXPECT_EQ(notch->linked, step == 4) << step;
  }
}

TEST_F(TangramTest, ATapTurnsAsAHeldClickDoes) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  hom::TanagramPiece* notch = game->pieces[1];
  // The fixture's Tap turns the piece as a held click does and leaves nothing dragged.
  for (int step = 1; step <= 4; ++step) {
    Tap(notch->GetCentre());
    EXPECT_EQ(notch->rotation, step % 4) << step;
    EXPECT_EQ(game->dragged, nullptr);
  }
}

// Taps come as a person gives them: in successive frames, or faster than a turn takes (the
// "rotate" animation needs a quarter second for a step). Each is a click: four of them bring
// the piece round to its first place and step.
TEST_F(TangramTest, EveryTapIsAClickHoweverCloseTheyCome) {
  struct Case {
    const char* record;
    int framesBetween;  // updates after each tap before the next one
  };
  // 'tan' turns at once, a tap each frame; 'tanrot' runs the rotate animation, with taps 0.02 s or
  // 0.16 s apart, both under the quarter second a turn takes.
  for (const Case& c : {Case{"tan", 1}, Case{"tanrot", 1}, Case{"tanrot", 8}}) {
    SCOPED_TRACE(std::string(c.record) + ", every " + std::to_string(c.framesBetween));
    Level();
    auto* game = OpenTangram(c.record);
    ASSERT_NE(game, nullptr);
    hom::TanagramPiece* notch = game->pieces[1];
    const Vec2 at = notch->GetCentre();
    const Vec2 topLeft = notch->GetPosition(true);
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    auto frame = [&] {
      Frame();
      // Each frame advances the mouse device by 0.02 s after the game's frame.
      mouse.Update(0.02f);
    };
    for (int tap = 1; tap <= 4; ++tap) {
      mouse.OnMove(at);
      mouse.OnButtonDown(0);
      mouse.OnButtonUp(0);
      for (int i = 0; i < c.framesBetween; ++i) frame();
      // With an animation the step is only set when its turn ends, so it is checked per tap only
      // without one.
      if (!game->itemAnim) {
        EXPECT_EQ(notch->rotation, tap % 4) << tap;
      }
    }
    // Waits up to 100 frames for any turn still running to end, then one frame more.
    for (int i = 0; i < 100 && game->itemAnim && game->itemAnim->HoldsItem(notch, 3); ++i) {
      frame();
    }
    frame();
    EXPECT_EQ(notch->rotation, 0);
    EXPECT_NEAR(std::remainder(notch->GetRotation(), 360.0f), 0.0f, 1e-3f);
    // Four quarter turns bring the piece back to step 0 and a whole number of full turns, with its
    // top-left where it started.
    EXPECT_NEAR(notch->GetPosition(true).x, topLeft.x, 1e-3f);
    EXPECT_NEAR(notch->GetPosition(true).y, topLeft.y, 1e-3f);
    EXPECT_EQ(game->dragged, nullptr);
  }
}

TEST_F(TangramTest, ATurningItemAnimationTurnsThePieceAndLinksItOnlyWhenItLetsGo) {
  Level();
  auto* game = OpenTangram("tanrot");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->itemAnim, nullptr);
  puzzle_test::NotePanel panel;
  game->ui = &panel;
  hom::TanagramPiece* notch = game->pieces[1];
  const Vec2 c = notch->GetCentre();
  for (int step = 1; step <= 4; ++step) {
    // The press takes the piece in hand: the panel's buttons wait until it is let go.
    Mouse(c, true);
    Frame();
    // While the piece is held the panel is locked; the release frees it.
    EXPECT_TRUE(panel.locked) << step;
    Mouse(c, false);
    Frame();
    EXPECT_FALSE(panel.locked) << step;
    // The click hands the turn to the animation: the step and the link wait for its end.
    ASSERT_TRUE(game->itemAnim->HoldsItem(notch, 3)) << step;
    // The turn belongs to the animation: the step stays at its old value until it ends.
    EXPECT_EQ(notch->rotation, step - 1) << step;
    // A drop while it turns leaves the link alone, even where the old step would fit.
    game->OnPieceDropped(notch);
    EXPECT_FALSE(notch->linked) << step;
    // Waits up to 50 frames for the animation to let go.
    for (int i = 0; i < 50 && game->itemAnim->HoldsItem(notch, 3); ++i) Frame();
    EXPECT_FALSE(game->itemAnim->HoldsItem(notch, 3)) << step;
    // The animation's turned event sets the step from the angle and tries the link.
    EXPECT_EQ(notch->rotation, step % 4) << step;
    // The turn's end sets the step from the angle and tries the link, so only the fourth turn
    // links.
    EXPECT_NEAR(std::fmod(notch->GetRotation(), 360.0f), static_cast<float>(step % 4) * 90.0f,
                1e-3f)
        << step;
    EXPECT_EQ(notch->linked, step == 4) << step;
  }
  game->ui = nullptr;
}

TEST_F(TangramTest, ScatterHintAndSkip) {
  Level();
  // Three waypoints in screen pixels, at y from 600 to 650 of 768, so every scattered piece's
  // centre lies below 0.7.
  Layout("tanlay", {{100, 600}, {500, 650}, {900, 600}});
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  for (hom::TanagramPiece* p : game->pieces) {
    EXPECT_FALSE(p->linked);
    EXPECT_GT(p->GetCentre().y, 0.7f);  // at a waypoint
  }
  EXPECT_FALSE(game->IsLayoutComplete());
  // Three hints bring all three pieces home, linked and unturned; a fourth finds nothing left and
  // returns kHintNone.
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  for (hom::TanagramPiece* p : game->pieces) {
    EXPECT_TRUE(p->linked);
    EXPECT_EQ(p->rotation, 0);
  }
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // every piece is home and linked
  EXPECT_TRUE(game->IsLayoutComplete());

  auto* skipped = OpenTangram();
  // Skipping on a fresh opening also completes the layout.
  skipped->AutoSolve();
  EXPECT_TRUE(skipped->IsLayoutComplete());
}

TEST_F(TangramTest, TooFewWaypointsLeaveTheRestHomeAndNameTheCount) {
  Level();
  Layout("tanlay", {{100, 600}});
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  // One waypoint for three pieces: the count needed is logged, the first piece goes to the
  // waypoint and the third keeps its start position.
  EXPECT_TRUE(Logged("Not enough waypoints in layout tanlay, need at least 3"));
  EXPECT_GT(game->pieces[0]->GetCentre().y, 0.7f);
  EXPECT_NEAR(game->pieces[2]->GetPosition(true).x, game->pieces[2]->GetStartPosition().x, 1e-6f);
}

TEST_F(TangramTest, RoundNamesAndMissingRecords) {
  Level();
  auto* game = OpenTangram();
  ASSERT_NE(game, nullptr);
  // Round 1 uses the record's file as it is; round 2 adds _002 to both the level and layout names.
  EXPECT_EQ(game->LevelName(1), "tangram/demo.lua");
  EXPECT_EQ(game->LevelName(2), "tangram/demo_002.lua");
  EXPECT_EQ(game->LayoutName(2), "tanlay_002");
  // The nameless entry is skipped, and the second 'demo' does not replace the first.
  EXPECT_EQ(hom::TangramData::Instance().Records().Size(), 1u);  // nameless skipped
  EXPECT_EQ(hom::TangramData::Instance().Find("demo")->File, "demo");  // the first stays

  auto* lost = OpenTangram("lost");
  ASSERT_NE(lost, nullptr);
  // A CustomData that names no record logs, loads no layout and no pieces, and leaves the game
  // unwon.
  EXPECT_TRUE(Logged("CustomData none names no TangramData record"));
  EXPECT_TRUE(Logged("Cannot load layout."));
  EXPECT_TRUE(lost->pieces.empty());
  EXPECT_FALSE(lost->IsWon());
}

TEST_F(TangramTest, ImageSetsSplitAtCommaAndBar) {
  // Commas and bars both split, in one pass, keeping the order of the parts.
  const std::vector<std::string> parts = hom::SplitTangramImageSet("a,b|c");
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(hom::SplitTangramImageSet("").empty());
}

}  // namespace
