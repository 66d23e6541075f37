// The link minigames: the graph item's paths and tinted segments, line intersection and
// node overlap, building nodes from item lists and layouts, untangle rounds with their fades
// and round items, darkening, link match, the slide puzzle's moves, shuffle and skip, and
// the maze's junctions, speed limit, paths, hints and skip walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/game_clock.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/puzzles/hom_link_graph.h"
#include "hom/puzzles/hom_link_kinds.h"
#include "hom/puzzles/hom_minigame_linkmatch.h"
#include "hom/puzzles/hom_minigame_linkpuzzle.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room_hooks.h"
#include "puzzle_drag_fixture.h"
#include "hom/state/hom_framework_content.h"
#include "ui/sprite_set.h"
#include "vfx/textured_line.h"

namespace {

using puzzle_test::PuzzleDragTest;

// One waypoint for Graph: its UID, its position in pixels, and its Type, 0 unless given. The slide
// and maze layouts mark empty slots with type 3, the value their rows pass as EmptyID.
struct Wp {
  int uid;
  float x;  // pixels
  float y;
  int type = 0;
};

// Fixture for the link minigames. It makes the registry able to build every link kind, loads node
// and line sprites, and opens each game over a full-screen play area.
class LinkTest : public PuzzleDragTest {
 protected:
  LinkTest() {
    // A fixed seed makes each shuffle and scatter repeat from run to run.
    std::srand(11);
    // The content and the link kinds are registered so Open can make untangle, linkmatch,
    // linkpuzzle and linkmaze games by type name.
    hom::HOMContent::Register(&hom::FrameworkContent());
    hom::RegisterLinkKinds();
    std::string sprites = "Sprites = {";
    // Eight node pictures n1 to n8, each 40 by 40 pixels, give every node a radius of 20 pixels
    // and a top-left corner 20 pixels up and left of its centre.
    for (int i = 1; i <= 8; ++i) {
      const std::string name = "n" + std::to_string(i);
      gfx_.AddImage(name + ".png", 40, 40);
      sprites += "{ Name = '" + name + "', ImageFile = '" + name + ".png', SpriteC = 1 },";
    }
    // Both line pictures are 8 pixels wide; the graph's line width is half of that.
    gfx_.AddImage("line.png", 8, 32);
    gfx_.AddImage("line_alt.png", 8, 32);
    sprites += "{ Name = 'line', ImageFile = 'line.png', SpriteC = 1 },"
               "{ Name = 'line_alt', ImageFile = 'line_alt.png', SpriteC = 1 },";
    dir_.Write("sprites.lua", sprites + "}");
    ui::SpriteSet::Instance().Load("sprites.lua", false);
    std::string items;
    // Items n1 to n8 are visible and active, so the item lists can place them on waypoints.
    for (int i = 1; i <= 8; ++i) {
      items += "{ Name = 'n" + std::to_string(i) + "', IsVisible = true, IsActive = true },";
    }
    Items(items);
    // Each Frame advances the clock by one second; the maze speed test lowers this to 0.02.
    GameClock::Instance().frameTime = 1.0f;
  }
  // The game is ended before the unique_ptr releases it, while the panel and the graphics members
  // still exist.
  ~LinkTest() override {
    if (game_) game_->End();
    game_.reset();
  }

  // Waypoints at pixel positions on layer 5, links between uids.
  void Graph(const std::string& name, const std::vector<Wp>& wps,
             const std::vector<std::pair<int, int>>& links) {
    // Positions are written in screen fractions. Every waypoint goes on layer 5 with alignment 0.
    std::string text = "Waypoints = {";
    for (const Wp& w : wps) {
      const Vec2 f = Px(w.x, w.y);
      text += "{ UID = " + std::to_string(w.uid) + ", Pos = { " + std::to_string(f.x) + ", " +
              std::to_string(f.y) + " }, Type = " + std::to_string(w.type) +
              ", Layer = 5, Alignment = 0 },";
    }
    text += "}\nLinks = {";
    for (const auto& l : links) {
      text += "{ LinkFrom = " + std::to_string(l.first) + ", LinkTo = " +
              std::to_string(l.second) + " },";
    }
    // The file name matches the Layout value the minigame rows use; a numbered suffix such as
    // knot_2 holds a later round.
    dir_.Write("layouts/" + name + ".lua", text + "}\n");
  }
  // Both singletons are reloaded, so rows a test writes after the fixture's own take effect at
  // once.
  void Data(const std::string& lists, const std::string& rows) {
    Lists(lists);
    Minigames(rows);
    hom::ItemListData::Instance().Load();
    hom::MinigameData::Instance().Load();
  }
  // Made through the registry over the whole screen as play area.
  template <typename Kind>
  Kind* Play(const std::string& type, const std::string& row, bool begin = true) {
    // The game is opened without Begin so the play area can be set to the whole screen first.
    // Begin can be held back so a test can attach a panel before it runs.
    Kind* game = Open<Kind>(type, row, false);
    if (!game) return nullptr;
    game->playTopLeft = Vec2(0.0f, 0.0f);
    game->playBottomRight = Vec2(1.0f, 1.0f);
    if (begin) game->Begin();
    return game;
  }
  // Every link kind shares the HOMMinigameLinks base, which holds nodes, lines and the graph.
  hom::HOMMinigameLinks* Links() { return static_cast<hom::HOMMinigameLinks*>(game_.get()); }
  // Linear search for the node whose current waypoint has this UID; it returns null when no node
  // sits there.
  hom::LinkNode* At(int uid) {
    for (hom::LinkNode* n : Links()->nodes) {
      if (n->current && n->current->UID == uid) return n;
    }
    return nullptr;
  }
  // The screen is 1024 by 768 pixels, so 0.5 across is 512 pixels.
  Vec2 PixelsOf(const Vec2& f) { return Vec2(f.x * 1024.0f, f.y * 768.0f); }
  Vec2 TopLeft(hom::LinkNode* n) { return PixelsOf(n->item->GetPosition(true)); }
  // The path the graph drew for this line, or null when the graph no longer has that id.
  const hom::LinkPath* PathOf(const hom::LinkLine* line) {
    return Links()->graph->FindPath(line->pathId);
  }

  graphics_test::FakeGraphics gfx_;
  puzzle_test::NotePanel panel_;  // outlives the minigame, which the destructor ends first
};

// ---- graph item ---------------------------------------------------------------------------

TEST_F(LinkTest, GraphPathsCountFromOneOverTheRunAndKeepShortUpdates) {
  // NextPathId returns a counter that every graph item shares, so it is reset to make the ids
  // start at 1.
  hom::HOMLinkGraphItem::NextPathId() = 1;
  hom::HOMLinkGraphItem first(parent_);
  hom::HOMLinkGraphItem second(parent_);
  // The picture reaches the first item through its image argument and the second through its last
  // argument. Both end with imageName line.
  first.Init("a_linkobj", "line", 0, 0, 1024, 768, 0, "");
  second.Init("b_linkobj", "", 0, 0, 1024, 768, 0, "line");
  EXPECT_EQ(first.imageName, "line");
  EXPECT_EQ(second.imageName, "line");
  // Half of 8 pixels is 4, which is 4/1024 as a screen fraction.
  EXPECT_FLOAT_EQ(first.lineWidth, 4.0f / 1024.0f);  // half the picture's 8 pixels
  const std::vector<Vec2> two{Px(100, 100), Px(200, 100)};
  // Ids count across both items: 1 on first, then 2 on second.
  EXPECT_EQ(first.AddPath(two, 7, 0xFFFFFFFFu, false), 1u);
  EXPECT_EQ(second.AddPath(two, 0, 0xFFFFFFFFu, false), 2u);
  // A one-point path is refused with id 0 and uses up no id, so the next path gets 3.
  EXPECT_EQ(first.AddPath({Px(1, 1)}, 0, 0xFFFFFFFFu, false), 0u);
  EXPECT_EQ(first.AddPath(two, 0, 0xFFFFFFFFu, false), 3u);

  const std::vector<Vec2> one{Px(5, 5)};
  // An update with fewer than two points keeps the old two points but still takes the new colour
  // and the alternate flag.
  first.UpdatePath(1, &one, 0xFF808080u, true);
  ASSERT_NE(first.FindPath(1), nullptr);
  EXPECT_EQ(first.FindPath(1)->points.size(), 2u);
  EXPECT_EQ(first.FindPath(1)->colour, 0xFF808080u);
  EXPECT_TRUE(first.FindPath(1)->alternate);
  first.UpdatePath(99, &two, 0, false);  // unknown ids change nothing
  first.RemovePath(99);
  // Path 2 belongs to second, so after removing 3 only path 1 is left on first.
  first.RemovePath(3);
  EXPECT_EQ(first.pathSet.paths.size(), 1u);
  first.ClearPaths();
  EXPECT_TRUE(first.pathSet.paths.empty());
}

TEST_F(LinkTest, SegmentsDrawWithThePathColourTimesTheItemTint) {
  hom::HOMLinkGraphItem graph(parent_);
  graph.Init("g_linkobj", "line", 0, 0, 1024, 768, 0, "");
  // Three points: two segments; the alternate flag falls back to the main picture.
  graph.AddPath({Px(100, 100), Px(300, 100), Px(300, 300)}, 0, 0xFF808080u, true);
  // Draws recorded so far are cleared, so only this item's segments are counted.
  gfx_.draws.clear();
  graph.Draw(Vec2(0, 0), Vec2(0, 0), 1.0f);
  // One draw per segment: three points make two.
  ASSERT_EQ(gfx_.draws.size(), 2u);
  for (const auto& draw : gfx_.draws) {
    ASSERT_FALSE(draw.vertices.empty());
    EXPECT_EQ(draw.vertices[0].color, 0xFF808080u);  // mid-grey at full item colour
    ASSERT_NE(draw.texture, nullptr);
    EXPECT_EQ(draw.texture->name, "line.png");
  }
  graph.SetAlpha(0.5f);
  graph.SetColor(math::Vec4(1.0f, 0.5f, 1.0f, 1.0f));
  gfx_.draws.clear();
  graph.Draw(Vec2(0, 0), Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  // Worked numbers: path 0xFF808080 times the tint gives alpha 0xFF times 0.5 = 0x7F, red 0x80,
  // green 0x80 times 0.5 = 0x40, blue 0x80, which is 0x7F804080.
  EXPECT_EQ(gfx_.draws[0].vertices[0].color, 0x7F804080u);  // alpha and green halved

  // Once an alternate picture is set, paths flagged alternate draw with it instead of the main
  // one.
  graph.SetAltImage("line_alt");
  gfx_.draws.clear();
  graph.Draw(Vec2(0, 0), Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].texture->name, "line_alt.png");
  // Even a point on a drawn segment does not hit the graph item.
  EXPECT_FALSE(graph.HitTest(Px(200, 100)));
}

// ---- intersection and overlap -------------------------------------------------------------

TEST_F(LinkTest, LinesIntersectByCrossingOrByOverlappingAtASharedNode) {
  // The game is used only for its geometry helpers; it is never begun.
  hom::HOMMinigameUntangle game(parent_);
  // The nodes carry no items. They only give each line ends that can be compared, so two lines on
  // the same node share an endpoint.
  hom::LinkNode n[8];
  auto line = [](hom::LinkNode* a, hom::LinkNode* b, Vec2 pa, Vec2 pb) {
    hom::LinkLine l;
    l.a = a;
    l.b = b;
    l.points = {pa, pb};
    return l;
  };
  const Vec2 o(0.5f, 0.5f);
  // A point 0.2 away from o in the given direction in degrees, used as the far end of lines
  // leaving a shared node at o.
  auto dir = [&](float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return o + Vec2(std::cos(r), std::sin(r)) * 0.2f;
  };
  struct Case {
    const char* what;
    hom::LinkLine a;
    hom::LinkLine b;
    bool crosses;
  };
  // Lines that touch or cross count, but collinear overlap does not. Lines from one shared node
  // count only when nearly on top of each other: 0.3 and 0.4 degrees apart count (179.8 against
  // -179.8), while 0.6 and 0.8 degrees apart do not. It does not matter which end holds the shared
  // node, and a zero-length line never intersects.
  const Case cases[] = {
      {"cross", line(&n[0], &n[1], Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f)),
       line(&n[2], &n[3], Vec2(0.3f, 0.3f), Vec2(0.3f, 0.7f)), true},
      {"T shape", line(&n[0], &n[1], Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f)),
       line(&n[2], &n[3], Vec2(0.3f, 0.3f), Vec2(0.3f, 0.5f)), true},
      {"apart", line(&n[0], &n[1], Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f)),
       line(&n[2], &n[3], Vec2(0.6f, 0.3f), Vec2(0.6f, 0.7f)), false},
      {"parallel on each other", line(&n[0], &n[1], Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f)),
       line(&n[2], &n[3], Vec2(0.2f, 0.5f), Vec2(0.6f, 0.5f)), false},
      {"shared 0.3", line(&n[4], &n[1], o, dir(0.0f)), line(&n[4], &n[2], o, dir(0.3f)), true},
      {"shared 0.6", line(&n[4], &n[1], o, dir(0.0f)), line(&n[4], &n[2], o, dir(0.6f)), false},
      {"shared end B", line(&n[1], &n[4], dir(10.0f), o), line(&n[4], &n[2], o, dir(10.2f)), true},
      {"shared right angle", line(&n[4], &n[1], o, dir(0.0f)), line(&n[2], &n[4], dir(90.0f), o),
       false},
      {"either side of 180", line(&n[4], &n[1], o, dir(179.8f)),
       line(&n[4], &n[2], o, dir(-179.8f)), true},
      {"0.8 across 180", line(&n[4], &n[1], o, dir(179.6f)), line(&n[4], &n[2], o, dir(-179.6f)),
       false},
      {"zero length", line(&n[4], &n[1], o, o), line(&n[4], &n[2], o, dir(0.0f)), false},
  };
  for (const Case& c : cases) {
    hom::LinkLine a = c.a;
    hom::LinkLine b = c.b;
    // The point starts at -1,-1, so a value the call writes can be told apart.
    Vec2 point(-1.0f, -1.0f);
    EXPECT_EQ(game.LinesIntersect(&a, &b, &point), c.crosses) << c.what;
  }
  // The plain cross is run again to read the reported point, where y = 0.5 meets x = 0.3.
  hom::LinkLine a = cases[0].a;
  hom::LinkLine b = cases[0].b;
  Vec2 point(-1.0f, -1.0f);
  ASSERT_TRUE(game.LinesIntersect(&a, &b, &point));
  EXPECT_NEAR(point.x, 0.3f, 1e-5f);
  EXPECT_NEAR(point.y, 0.5f, 1e-5f);
}

TEST_F(LinkTest, AnOverlappingNodeIsPushedOffTheFirstOtherNodeOnly) {
  hom::HOMMinigameUntangle game(parent_);
  // Centres: a at 120,120; b 20 pixels to its right; c 10 pixels below a.
  hom::HOMItem* a = AddItem(parent_, "a", 100, 100, 40, 40);
  hom::HOMItem* b = AddItem(parent_, "b", 120, 100, 40, 40);
  hom::HOMItem* c = AddItem(parent_, "c", 100, 110, 40, 40);
  game.nodes = {new hom::LinkNode{a}, new hom::LinkNode{b}, new hom::LinkNode{c}};
  Vec2 push;
  ASSERT_TRUE(game.NodesOverlap(game.nodes[0], game.nodes[1], &push));
  // Radii 20 and 20 need 40 pixels between centres; they are 20 apart, so the push is 20 pixels
  // along x.
  EXPECT_NEAR(push.x * 1024.0f, 20.0f, 1e-3f);  // radii 20 + 20, centres 20 apart
  EXPECT_NEAR(push.y, 0.0f, 1e-6f);
  // a moves 20 pixels away from b, from 100 to 80. It does not move in y, although c also overlaps
  // it.
  EXPECT_TRUE(game.PushNodeApart(game.nodes[0], true));
  EXPECT_NEAR(a->GetPosition(true).x * 1024.0f, 80.0f, 1e-3f);  // out along the centre line
  EXPECT_NEAR(a->GetPosition(true).y * 768.0f, 100.0f, 1e-3f);  // c was not consulted
  // The push argument may be null. After the push the two nodes only touch, which is not an
  // overlap.
  EXPECT_FALSE(game.NodesOverlap(game.nodes[0], game.nodes[1], nullptr));
}

// ---- building -----------------------------------------------------------------------------

TEST_F(LinkTest, CustomDataRangesChooseWaypointsAndBackgroundEntriesAreRoundItems) {
  std::vector<Wp> wps;
  // Waypoint i sits at x = 60 + 90 i, so UID 3 is at 330, and all lie on y 300.
  for (int i = 1; i <= 10; ++i) wps.push_back({i, 60.0f + 90.0f * static_cast<float>(i), 300});
  Graph("wide", wps, {{3, 4}, {4, 9}, {1, 2}});
  AddItem(parent_, "shelf", 900, 650, 40, 40);
  // '3-5,9' gives n1 waypoints 3, 4, 5 and 9. 'none' is rejected and BackGround makes shelf a
  // round item. Both n3 and n4 ask for waypoint 1, which goes to n3.
  Data("{ Name = 'w', Item = 'n1', CustomData = '3-5,9' },"
       "{ Name = 'w', Item = 'n2', CustomData = 'none' },"
       "{ Name = 'w', Item = 'shelf', CustomData = 'BackGround' },"
       "{ Name = 'w', Item = 'n3', CustomData = '1', IsStatic = true },"
       "{ Name = 'w', Item = 'n4', CustomData = '1' }",
       "{ Name = 'w', Type = 'untangle', ItemList = 'w', Layout = 'wide', CustomData = 'line',"
       "  Parameters = 'LineWidth[4]' }");
  auto* game = Play<hom::HOMMinigameUntangle>("untangle", "w");
  ASSERT_NE(game, nullptr);
  std::map<int, std::string> placed;
  for (hom::LinkNode* n : game->nodes) placed[n->current->UID] = n->item->GetName();
  EXPECT_EQ(placed, (std::map<int, std::string>{
                        {1, "n3"}, {3, "n1"}, {4, "n1"}, {5, "n1"}, {9, "n1"}}));
  // Only waypoints that some link uses are looked up, so UID 2 is reported but 6, 7, 8 and 10 are
  // not.
  EXPECT_TRUE(Logged("Warning!!! Itemlist item n2 does not contain valid CustomData!!!"));
  EXPECT_TRUE(Logged("Could not find suitable item from itemlist for waypoint UID 2 !!!"));
  EXPECT_TRUE(Logged("Could not find items to link 1, 2 !!!"));
  ASSERT_EQ(game->roundItems.size(), 1u);
  EXPECT_EQ(game->roundItems[0]->item->GetName(), "shelf");
  // Link 1-2 fails because 2 has no node, which leaves 3-4 and 4-9.
  EXPECT_EQ(game->lines.size(), 2u);
  // The nodes sit on their waypoints, the graph one layer behind them.
  EXPECT_NEAR(TopLeft(At(3)).x, 60.0f + 270.0f - 20.0f, 0.5f);
  // The waypoints lie on layer 5, and the graph goes one layer further back.
  EXPECT_EQ(game->graph->GetLayer(), 6);
  EXPECT_FLOAT_EQ(game->graph->lineWidth, 4.0f / 1024.0f);
  // The graph item is named after the minigame row with _linkobj appended.
  EXPECT_EQ(game->graph->GetName(), "w_linkobj");
}

TEST_F(LinkTest, MissingLayoutAndLinksAreReported) {
  // A layout with one waypoint and no links.
  Graph("bare", {{1, 200, 200}}, {});
  Data("{ Name = 'b', Item = 'n1' }",
       "{ Name = 'b', Type = 'untangle', ItemList = 'b', Layout = 'bare' },"
       "{ Name = 'x', Type = 'untangle', ItemList = 'b' },"
       "{ Name = 'y', Type = 'untangle', ItemList = 'nolist', Layout = 'bare' }");
  Play<hom::HOMMinigameUntangle>("untangle", "b");
  EXPECT_TRUE(Logged("No links were found in layout bare !!!"));
  Play<hom::HOMMinigameUntangle>("untangle", "x");
  EXPECT_TRUE(Logged("Warning!!! Minigame x requires a valid layout with links!!!"));
  auto* game = Play<hom::HOMMinigameUntangle>("untangle", "y");
  EXPECT_TRUE(Logged("Warning! Could not find itemlist nolist for minigame y !!!"));
  // Without its item list, y builds no nodes.
  EXPECT_TRUE(game->nodes.empty());
}

// ---- untangle -----------------------------------------------------------------------------

class UntangleTest : public LinkTest {
 protected:
  // Fixture with a two-round untangle game and two single-round variants over the same crossed
  // square.
  UntangleTest() {
    // Round 1: the two diagonals of a square cross. Round 2: six nodes on a zigzag that is
    // already untangled.
    Graph("knot", {{1, 200, 200}, {2, 400, 200}, {3, 400, 400}, {4, 200, 400}}, {{1, 3}, {2, 4}});
    Graph("knot_2",
          {{1, 100, 300}, {2, 200, 250}, {3, 300, 300}, {4, 400, 250}, {5, 500, 300},
           {6, 600, 250}},
          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    AddItem(parent_, "shelf", 900, 650, 40, 40);
    // n1 covers waypoints 1 to 6, enough for either round. shelf is a background item for round 2
    // only. k darkens crossings, alt marks them with the alternate picture, and plain does
    // neither.
    Data("{ Name = 'k', Item = 'n1', CustomData = '1-6' },"
         "{ Name = 'k', Item = 'shelf', CustomData = 'background', RoundMin = 2, RoundMax = 2 }",
         "{ Name = 'k', Type = 'untangle', ItemList = 'k', Layout = 'knot', CustomData = 'line',"
         "  Rounds = 2, Parameters = 'DarkenIntersect[1]' },"
         "{ Name = 'alt', Type = 'untangle', ItemList = 'k', Layout = 'knot',"
         "  CustomData = 'line', Parameters = 'DarkenIntersect[1],AltIntersectImage[1]' },"
         "{ Name = 'plain', Type = 'untangle', ItemList = 'k', Layout = 'knot',"
         "  CustomData = 'line' }");
  }
};

TEST_F(UntangleTest, RoundsLoadTheNumberedLayoutFadeBetweenAndShowRoundItems) {
  // Begin is held back so the note panel is attached before the first round is built.
  auto* game = Play<hom::HOMMinigameUntangle>("untangle", "k", false);
  puzzle_test::NotePanel& panel = panel_;
  game->ui = &panel;
  game->Begin();
  EXPECT_EQ(game->roundCount, 2);
  ASSERT_EQ(game->lines.size(), 2u);
  // With DarkenIntersect, both crossing diagonals are tinted grey.
  EXPECT_EQ(PathOf(game->lines[0])->colour, 0xFF808080u);  // crossing: grey
  EXPECT_EQ(PathOf(game->lines[1])->colour, 0xFF808080u);
  hom::HOMItem* shelf = parent_->FindItem("shelf");
  // shelf belongs to round 2, so it is removed while round 1 plays.
  EXPECT_TRUE(shelf->IsRemoved());
  // The panel holds four records for the four nodes of round 1.
  EXPECT_EQ(panel.done.size(), 4u);
  EXPECT_FALSE(game->IsBusy());

  // Node 2 dragged below node 4: no line crosses any more, the round is solved.
  Drag(Px(400, 200), Px(300, 520), 6);
  // Solving round 1 advances the index at once; the next layout waits until the fade out ends.
  EXPECT_EQ(game->roundIndex, 1);
  EXPECT_TRUE(game->nextRoundPending);
  EXPECT_TRUE(game->fadingOut);
  // The lines no longer cross, so they are back to white.
  EXPECT_EQ(PathOf(game->lines[0])->colour, 0xFFFFFFFFu);
  EXPECT_TRUE(game->IsBusy());
  for (int i = 0; i < 25; ++i) Frame();  // half the fade
  // 25 frames take the graph from alpha 1 about halfway to 0.
  EXPECT_NEAR(game->graph->GetAlpha(), 0.5f, 0.05f);
  // After 30 more frames the fade out has ended, knot_2 is loaded, and its fade in has begun.
  for (int i = 0; i < 30; ++i) Frame();
  // The second layout is built and fades in with its six nodes; the shelf belongs to it.
  EXPECT_FALSE(game->nextRoundPending);
  ASSERT_EQ(game->nodes.size(), 6u);
  EXPECT_FALSE(shelf->IsRemoved());
  EXPECT_FALSE(game->fadingOut);
  EXPECT_TRUE(game->IsBusy());
  // 55 frames bring the new graph to full alpha, and the game stops being busy.
  for (int i = 0; i < 55; ++i) Frame();
  EXPECT_FLOAT_EQ(game->graph->GetAlpha(), 1.0f);
  EXPECT_FALSE(game->IsBusy());

  // Already untangled: picking a node up and putting it down solves the last round, and the
  // panel's records follow the larger graph.
  const Vec2 c = At(3)->item->GetCenter(true);
  Mouse(c, true);
  Frame();
  EXPECT_EQ(panel.done.size(), 6u);
  Mouse(c, false);
  Frame();
  EXPECT_EQ(game->roundIndex, 2);
  EXPECT_FALSE(game->nextRoundPending);
  // The index now equals roundCount, so the whole game is solved.
  EXPECT_TRUE(game->IsSolved());
  bool won = false;
  // Being won is only reported some frames after solving, so frames are run until it is, capped at
  // 400.
  for (int i = 0; i < 400 && !won; ++i) {
    Frame();
    won = game->IsWon();
  }
  EXPECT_TRUE(won);
  // On a win the graph item is removed.
  EXPECT_TRUE(game->graph->IsRemoved());
}

TEST_F(UntangleTest, DarkeningMarksCrossingLinesGreyOrWithTheAlternateImage) {
  auto* game = Play<hom::HOMMinigameUntangle>("untangle", "alt");
  // AltIntersectImage loads line_alt as the alternate line. Crossing lines are flagged alternate
  // but keep a white colour instead of going grey.
  ASSERT_NE(game->graph->altLine, nullptr);
  EXPECT_EQ(game->graph->altLine->picture.CurrentImage()->name, "line_alt.png");
  EXPECT_TRUE(PathOf(game->lines[0])->alternate);
  EXPECT_EQ(PathOf(game->lines[0])->colour, 0xFFFFFFFFu);
  // While dragging, the marks follow: uncrossed, both lines are plain again.
  Mouse(Px(400, 200), true);
  Frame();
  Mouse(Px(350, 360), true);
  Frame();
  Mouse(Px(300, 520), true);
  Frame();
  EXPECT_FALSE(PathOf(game->lines[0])->alternate);
  EXPECT_FALSE(PathOf(game->lines[1])->alternate);
  Mouse(Px(300, 520), false);
  Frame();

  // plain neither tints nor flags the crossing diagonals.
  game = Play<hom::HOMMinigameUntangle>("untangle", "plain");
  EXPECT_FALSE(game->DarkenIntersect);
  EXPECT_EQ(PathOf(game->lines[0])->colour, 0xFFFFFFFFu);
  EXPECT_FALSE(PathOf(game->lines[0])->alternate);
}

TEST_F(UntangleTest, DisableHintCountsFromZeroTruncated) {
  // An absent or negative value leaves hints on. Zero, -0.5 (truncated to 0) and 2 turn them off.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {",DisableHint[-1]", false}, {",DisableHint[0]", true},
      {",DisableHint[-0.5]", true}, {",DisableHint[2]", true}};
  for (const auto& c : cases) {
    // Each pass rewrites only the minigame rows, so the fixture's list and layouts stay.
    Minigames(std::string("{ Name = 'h', Type = 'untangle', ItemList = 'k', Layout = 'knot',"
                          " Parameters = 'OverlapLine[1]") +
              c.first + "' }");
    hom::MinigameData::Instance().Load();
    auto* game = Play<hom::HOMMinigameUntangle>("untangle", "h");
    EXPECT_EQ(game->DisableHint, c.second) << c.first;
    // OverlapLine[1] sets the overlap flag on the graph's line.
    EXPECT_TRUE(game->graph->GetLine()->overlap);
    // Hint gives kHintNone whether hints are on or off.
    EXPECT_EQ(game->Hint(0), hom::kHintNone);  // the hint only marks items
  }
}

TEST_F(UntangleTest, ASingleLineIsSolvedOnlyBySkip) {
  // Two nodes and one line, which has nothing to cross.
  Graph("pair", {{1, 200, 200}, {2, 400, 200}}, {{1, 2}});
  Minigames("{ Name = 'p', Type = 'untangle', ItemList = 'k', Layout = 'pair' }");
  hom::MinigameData::Instance().Load();
  auto* game = Play<hom::HOMMinigameUntangle>("untangle", "p");
  Drag(Px(200, 200), Px(200, 400));
  // Dragging never solves a single-line round; only AutoSolve does.
  EXPECT_FALSE(game->IsRoundSolved());
  EXPECT_FALSE(game->IsSolved());
  game->AutoSolve();
  EXPECT_TRUE(game->IsSolved());
}

// ---- link match ---------------------------------------------------------------------------

TEST_F(LinkTest, LinkMatchTakesAnyPlacementThatRealisesEveryLink) {
  // A chain 1-2-3 whose third waypoint lies below, between the first two.
  Graph("chain", {{1, 300, 200}, {2, 500, 200}, {3, 400, 400}}, {{1, 2}, {2, 3}});
  Data("{ Name = 'm', Item = 'n1', CustomData = '1' }, { Name = 'm', Item = 'n2', CustomData = '2' },"
       "{ Name = 'm', Item = 'n3', CustomData = '3' }",
       "{ Name = 'm', Type = 'linkmatch', ItemList = 'm', Layout = 'chain' }");
  auto* game = Play<hom::HOMMinigameLinkMatch>("linkmatch", "m");
  // One slot per waypoint; the middle slot, waypoint 2, has both links.
  ASSERT_EQ(game->slots.size(), 3u);
  EXPECT_EQ(game->slots[1]->links.size(), 2u);
  // Scattered inside the slots' rectangle (top-left corners), pushed apart.
  for (hom::LinkNode* n : game->nodes) {
    const Vec2 p = TopLeft(n);
    EXPECT_GE(p.x, 299.0f);
    EXPECT_LE(p.x, 541.0f);
  }
  // The sprite's hit test follows the item at its next drawing.
  auto put = [&](hom::LinkNode* node, float x, float y) {
    node->item->SetPosition(Px(x - 20, y - 20), true);
    node->item->PrepareDraw(Vec2(0.0f, 0.0f), 1.0f);
  };
  hom::LinkNode* n1 = game->nodes[0];
  hom::LinkNode* n2 = game->nodes[1];
  hom::LinkNode* n3 = game->nodes[2];
  put(n1, 400, 400);  // mirrored: the chain runs the other way round
  put(n2, 500, 200);
  put(n3, 300, 200);
  // The round is judged by which links join occupied slots, not by which item sits where.
  EXPECT_TRUE(game->IsRoundSolved());
  put(n2, 300, 200);  // the middle node at an end: a link has no line
  put(n3, 500, 200);
  EXPECT_FALSE(game->IsRoundSolved());
  put(n1, 300, 200);  // two nodes over one waypoint: the other slot stays uncovered
  put(n2, 302, 202);
  EXPECT_FALSE(game->IsRoundSolved());
  // The skip puts each node on its own waypoint: n3 on 400,400, top-left x 380.
  game->AutoSolve();
  EXPECT_TRUE(game->IsSolved());
  EXPECT_NEAR(TopLeft(n3).x, 380.0f, 0.5f);
}

// ---- slide puzzle -------------------------------------------------------------------------

class SlideTest : public LinkTest {
 protected:
  // Fixture with slide puzzles over rows of slots joined in a chain.
  SlideTest() {
    // A row of slots; the last one (type 3) is empty.
    Graph("row", {{1, 200, 300}, {2, 300, 300}, {3, 400, 300}, {4, 500, 300, 3}},
          {{1, 2}, {2, 3}, {3, 4}});
    Graph("row5",
          {{1, 200, 300}, {2, 300, 300}, {3, 400, 300}, {4, 500, 300}, {5, 600, 300, 3}},
          {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
    Graph("full", {{1, 200, 300}, {2, 300, 300}}, {{1, 2}});
    // Four tokens n1 to n4, one per waypoint UID. s has one empty slot, s5 has five slots for four
    // tokens, f has no empty slot, and e adds an EmptySlots list.
    Data("{ Name = 's', Item = 'n1', CustomData = '1' }, { Name = 's', Item = 'n2', CustomData = '2' },"
         "{ Name = 's', Item = 'n3', CustomData = '3' }, { Name = 's', Item = 'n4', CustomData = '4' }",
         "{ Name = 's', Type = 'linkpuzzle', ItemList = 's', Layout = 'row',"
         "  Parameters = 'EmptyID[3]' },"
         "{ Name = 's5', Type = 'linkpuzzle', ItemList = 's', Layout = 'row5',"
         "  Parameters = 'EmptyID[3]' },"
         "{ Name = 'f', Type = 'linkpuzzle', ItemList = 's', Layout = 'full' },"
         "{ Name = 'e', Type = 'linkpuzzle', ItemList = 's', Layout = 'row',"
         "  Parameters = 'EmptyID[3],EmptySlots[\\'5+7+5+0+x\\']' }");
  }
  hom::HOMMinigameLinkSlidePuzzle* Slide() {
    return static_cast<hom::HOMMinigameLinkSlidePuzzle*>(game_.get());
  }
  // Every record's token rests on the record's waypoint.
  void ExpectPaired() {
    for (hom::LinkNode* n : Links()->nodes) {
      // A node without an item is an empty slot and is skipped.
      if (!n->item) continue;
      const Vec2 rest = n->current->GetAlignedPosition(n->item->GetSize());
      EXPECT_NEAR(n->item->GetPosition(true).x, rest.x, 1e-5f) << n->current->UID;
      EXPECT_NEAR(n->item->GetPosition(true).y, rest.y, 1e-5f) << n->current->UID;
    }
  }
};

TEST_F(SlideTest, EmptySlotTypesComeFromEmptyIdAndTheEmptySlotsList) {
  auto* game = Play<hom::HOMMinigameLinkSlidePuzzle>("linkpuzzle", "e");
  // 3 comes from EmptyID, and 5 and 7 from the list. The repeated 5, the 0 and the x add nothing.
  EXPECT_EQ(game->emptyTypes, (std::vector<int32_t>{3, 5, 7}));
  // The empty slot is still a node, giving four nodes and three lines.
  ASSERT_NE(At(4), nullptr);
  EXPECT_EQ(game->nodes.size(), 4u);
  EXPECT_EQ(game->lines.size(), 3u);
}

TEST_F(SlideTest, TheShuffleNeverBringsATokenHomeAndTheSkipRepeatsUntilAllAreHome) {
  // Each of five seeds gets a fresh game, and no shuffle leaves every token at home.
  for (int seed = 1; seed <= 5; ++seed) {
    std::srand(static_cast<unsigned>(seed));
    auto* game = Play<hom::HOMMinigameLinkSlidePuzzle>("linkpuzzle", "s5");
    EXPECT_FALSE(game->AreAllHome()) << seed;
    EXPECT_FALSE(game->IsSolved());
    // After the shuffle, each token rests exactly on the waypoint its record holds.
    ExpectPaired();
  }
  auto* game = Slide();
  game->AutoSolve();
  EXPECT_TRUE(game->AreAllHome());
  EXPECT_TRUE(game->IsSolved());
  ExpectPaired();
  // Tokens that each belong one slot further on: one pass in node order is not enough.
  auto rec = [&](int uid) { return At(uid); };
  // Three swaps along the chain leave each token belonging one slot further on, so record 1's home
  // becomes 2.
  game->SwapNodes(rec(1), rec(2));
  game->SwapNodes(rec(2), rec(3));
  game->SwapNodes(rec(3), rec(4));
  // Each token is put back on the waypoint its record now holds, so the items match the swapped
  // records.
  for (int uid = 1; uid <= 4; ++uid) {
    hom::LinkNode* n = rec(uid);
    n->item->SetPosition(n->current->GetAlignedPosition(n->item->GetSize()), true);
  }
  EXPECT_EQ(rec(1)->home->UID, 2);
  // AutoSolve must keep going over the nodes until all are home, not stop after one pass.
  game->AutoSolve();
  EXPECT_TRUE(game->AreAllHome());
  ExpectPaired();

  // Without an empty slot nothing can move: the shuffle stops and the first drop solves.
  game = Play<hom::HOMMinigameLinkSlidePuzzle>("linkpuzzle", "f");
  EXPECT_TRUE(game->AreAllHome());
  EXPECT_FALSE(game->IsSolved());
  // A drag over zero pixels still counts as a drop and solves the game.
  Drag(Px(200, 300), Px(200, 300), 1);
  EXPECT_TRUE(game->IsSolved());
}

TEST_F(SlideTest, TokensFollowALineAfterSixPixelsAndCompleteWithinTwo) {
  auto* game = Play<hom::HOMMinigameLinkSlidePuzzle>("linkpuzzle", "s");
  // The game starts from a solved state, and the flag is cleared so a later solve can be seen.
  game->AutoSolve();
  game->slideSolved = false;
  // Under six pixels: nothing moves and nothing is swapped.
  Drag(Px(400, 300), Px(404, 300), 2);
  // A 4-pixel drag leaves token 3 at its top-left of 400 minus 20.
  EXPECT_NEAR(TopLeft(At(3)).x, 380.0f, 1e-3f);
  EXPECT_EQ(game->followed, nullptr);
  EXPECT_EQ(At(4)->item, nullptr);
  EXPECT_TRUE(game->IsSolved());  // every token still home
  game->slideSolved = false;
  // A token whose neighbours are all taken stays put and returns home on release.
  Mouse(Px(200, 300), true);
  Frame();
  Mouse(Px(150, 330), true);
  Frame();
  EXPECT_NEAR(TopLeft(At(1)).x, 180.0f, 1e-3f);
  Mouse(Px(150, 330), false);
  Frame();
  EXPECT_NEAR(TopLeft(At(1)).x, 180.0f, 1e-3f);
  EXPECT_NEAR(TopLeft(At(1)).y, 280.0f, 1e-3f);
  game->slideSolved = false;
  // Along the line towards the empty slot: it lands there without a release.
  hom::HOMItem* token = At(3)->item;
  Mouse(Px(400, 300), true);
  Frame();
  // 50 pixels right and 10 down is past the six-pixel start. The 10-pixel drop is projected away,
  // which puts the top-left at 450 minus 20 = 430 and y 280.
  Mouse(Px(450, 310), true);
  Frame();
  EXPECT_NE(game->followed, nullptr);
  EXPECT_NEAR(TopLeft(At(3)).x, 430.0f, 0.01f);  // projected onto the track
  EXPECT_NEAR(TopLeft(At(3)).y, 280.0f, 0.01f);
  // At 499 the token is within two pixels of slot 4 at 500, so it moves into slot 4's record, slot
  // 3 empties, and nothing is followed.
  Mouse(Px(499, 300), true);
  Frame();
  EXPECT_EQ(At(4)->item, token);
  EXPECT_EQ(At(3)->item, nullptr);
  EXPECT_EQ(game->followed, nullptr);
  EXPECT_NEAR(TopLeft(At(4)).x, 480.0f, 1e-3f);
  // The release leaves the token in slot 4.
  Mouse(Px(499, 300), false);
  Frame();
  EXPECT_EQ(At(4)->item, token);
  // Token 3 is now off its home, so the game is not solved.
  EXPECT_FALSE(game->IsSolved());
}

// ---- maze ---------------------------------------------------------------------------------

class MazeTest : public LinkTest {
 protected:
  // Fixture with maze games where tokens travel along links to the waypoint named in their Params.
  MazeTest() {
    // From slot 1 a track runs right to the junction 2; from there on to 3, up-right to 4 and
    // down-right to 5. Slots 2 to 5 are empty (type 3).
    Graph("maze",
          {{1, 200, 300}, {2, 400, 300, 3}, {3, 600, 300, 3}, {4, 500, 127, 3}, {5, 500, 473, 3}},
          {{1, 2}, {2, 3}, {2, 4}, {2, 5}});
    // A token that rests on its target blocks the only way.
    Graph("blocked", {{1, 200, 300}, {2, 400, 300}, {3, 600, 300, 3}}, {{1, 2}, {2, 3}});
    // wp[...] names each token's target waypoint. In b, n2 already rests on its target 2, between
    // n1 and n1's target 3.
    Data("{ Name = 'z', Item = 'n1', CustomData = '1', Params = 'wp[3]' },"
         "{ Name = 'b', Item = 'n1', CustomData = '1', Params = 'wp[3]' },"
         "{ Name = 'b', Item = 'n2', CustomData = '2', Params = 'wp[2]' }",
         "{ Name = 'z', Type = 'linkmaze', ItemList = 'z', Layout = 'maze',"
         "  Parameters = 'EmptyID[3]' },"
         "{ Name = 'b', Type = 'linkmaze', ItemList = 'b', Layout = 'blocked',"
         "  Parameters = 'EmptyID[3]' }");
  }
  // The direction of a pixel offset in screen fractions.
  static Vec2 Dir(float dx, float dy) {
    // The pixel offset is converted to screen fractions before being normalised, so the result
    // matches directions the game measures in screen fractions, where a pixel across is shorter
    // than a pixel down.
    const Vec2 f(dx / 1024.0f, dy / 768.0f);
    return f / f.Length();
  }
  // The line joining the nodes at these two waypoints, found by FindLine.
  hom::LinkLine* LineOf(int a, int b) { return Links()->FindLine(At(a), At(b)); }
};

TEST_F(MazeTest, AJunctionSwitchesOnlyIntoABranchAlongTheDrag) {
  auto* game = Play<hom::HOMMinigameLinkMaze>("linkmaze", "z");
  // The maze layout gets exactly one turner.
  ASSERT_EQ(game->turners.size(), 1u);
  hom::HOMItem* token = At(1)->item;
  game->MoveNode(At(1), Px(290, 280), false);
  EXPECT_EQ(game->followed, LineOf(1, 2));
  EXPECT_EQ(At(2)->item, token);  // the nearer end now holds it
  EXPECT_EQ(At(2)->entry->Item, "n1");
  // Near the junction, dragging along the up-right branch (within 11.5 degrees).
  game->dragDirection = Dir(100, -173);
  const float r = 10.0f * 3.14159265f / 180.0f;  // 10 degrees off, in screen fractions
  const Vec2 d = game->dragDirection;
  // The direction is rotated by 10 degrees, which is inside the 11.5-degree tolerance.
  game->dragDirection = Vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
  game->MoveNode(At(2), Px(375, 280), false);
  EXPECT_EQ(game->followed, LineOf(2, 4));
  EXPECT_NEAR(TopLeft(At(2)).x, 380.0f, 1e-3f);  // snapped onto the junction
  EXPECT_NEAR(TopLeft(At(2)).y, 280.0f, 1e-3f);

  // Thirty degrees off every branch: the token stays on its line.
  game = Play<hom::HOMMinigameLinkMaze>("linkmaze", "z");
  game->MoveNode(At(1), Px(290, 280), false);
  const float r30 = 30.0f * 3.14159265f / 180.0f;
  const Vec2 e = Dir(100, -173);
  game->dragDirection = Vec2(e.x * std::cos(r30) - e.y * std::sin(r30),
                             e.x * std::sin(r30) + e.y * std::cos(r30));
  game->MoveNode(At(2), Px(375, 270), false);
  EXPECT_EQ(game->followed, LineOf(1, 2));
  EXPECT_NEAR(TopLeft(At(2)).y, 280.0f, 1e-3f);
}

TEST_F(MazeTest, TokensMoveAtOneScreenUnitASecondAndTurnTowardsTheirWay) {
  // At 0.02 seconds a frame and one screen unit a second, one move covers at most 0.02.
  GameClock::Instance().frameTime = 0.02f;
  auto* game = Play<hom::HOMMinigameLinkMaze>("linkmaze", "z");
  hom::HOMItem* token = At(1)->item;
  const Vec2 start = token->GetPosition(true);
  // The requested point is far down the line, but the token moves only 0.02.
  game->MoveNode(At(1), Px(580, 280), false);
  const Vec2 moved = token->GetPosition(true) - start;
  EXPECT_NEAR(moved.Length(), 0.02f, 1e-4f);
  // The turner's heading target becomes 270 degrees for a token heading right.
  EXPECT_NEAR(game->turners[0]->heading.target, 270.0f, 0.01f);  // right
  // Held down, the token keeps following on later updates.
  token->PrepareDraw(Vec2(0.0f, 0.0f), 1.0f);
  Mouse(token->GetCenter(true), true);
  Frame();
  // Ten held frames keep pulling the token towards 560,300.
  for (int i = 0; i < 10; ++i) {
    Mouse(Px(560, 300), true);
    Frame();
  }
  EXPECT_GT(token->GetPosition(true).x * 1024.0f, 300.0f);
  // The token turns to within a degree of its 270-degree heading.
  EXPECT_NEAR(token->GetRotation(), 270.0f, 1.0f);
  Mouse(Px(560, 300), false);
  Frame();
}

TEST_F(MazeTest, HintsStepAlongTheShortestPathAndSkipWalksHome) {
  auto* game = Play<hom::HOMMinigameLinkMaze>("linkmaze", "z");
  std::vector<hom::LinkNode*> path;
  // The shortest way from waypoint 1 to the target 3 runs 1, 2, 3, not through 4 or 5.
  ASSERT_TRUE(game->FindPath(At(1), -1, path));
  EXPECT_EQ(path, (std::vector<hom::LinkNode*>{At(1), At(2), At(3)}));
  hom::HOMItem* token = At(1)->item;
  // Each hint moves the token one step along that path; after the second step it is home.
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(At(2)->item, token);
  EXPECT_FALSE(game->IsSolved());
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(At(3)->item, token);
  EXPECT_TRUE(game->IsSolved());
  // Once the maze is solved, Hint gives kHintNone.
  EXPECT_EQ(game->Hint(0), hom::kHintNone);

  game = Play<hom::HOMMinigameLinkMaze>("linkmaze", "z");
  // AutoSolve walks the token home over a few frames, then clears walking.
  game->AutoSolve();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(game->IsSolved());
  EXPECT_EQ(game->walking, nullptr);
}

TEST_F(MazeTest, NoStepEntersATakenSlotAndAnUnreachableTokenIsPutStraightOnItsTarget) {
  auto* game = Play<hom::HOMMinigameLinkMaze>("linkmaze", "b");
  hom::HOMItem* first = At(1)->item;
  hom::HOMItem* second = At(2)->item;
  std::vector<hom::LinkNode*> path;
  // Slot 2 is taken by n2, so no path exists and the hint leaves n1 where it is.
  EXPECT_FALSE(game->FindPath(At(1), -1, path));
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
  EXPECT_EQ(At(1)->item, first);
  // With no path open, the skip puts n1 straight on waypoint 3 and leaves n2 on 2.
  game->AutoSolve();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(At(3)->item, first);
  EXPECT_EQ(At(2)->item, second);
  EXPECT_EQ(At(1)->item, nullptr);
  EXPECT_EQ(game->walking, nullptr);
  EXPECT_TRUE(game->IsSolved());
  // Every token ends on the waypoint TargetOf gives it.
  for (hom::LinkNode* n : game->nodes) {
    if (!n->item) continue;
    EXPECT_EQ(n->current->UID, hom::HOMMinigameLinkMaze::TargetOf(n));
  }
}

}  // namespace
