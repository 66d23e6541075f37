/*
 * Checks how a BGScene reads and writes its file: the Info block and grid bounds, tiles, the
 * background picture, element kinds by name, path and waypoint IDs, rescaling from the reference
 * screen, round trips, failures and deleting a path under a point. Most tests write scene text and
 * load it through the fixture. The first builds its own script state so it can turn image loading
 * off. Sizes follow the fixture's 1024 x 768 screen and picture sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "background/bg_element.h"
#include "background/bg_fixture.h"
#include "background/bg_scene.h"
#include "core/screen_metrics.h"
#include "script/script_runtime.h"

namespace {

using background::BGElement;
using background::BGScene;

class BGSceneFileTest : public background_test::BackgroundFixture {};

// Info bounds are replaced by the grid's only when a grid is built: Width 3 by 0.5 and Height 2 by
// 0.25 give (0, 0) to (1.5, 0.5). Width 0, no images, or a refused oversized grid leave Min and
// Max as read. The oversized grid also logs one error.
TEST_F(BGSceneFileTest, InfoBoundsFollowTheGridOnlyWhenOneIsBuilt) {
  struct Case {
    const char* info;
    bool images;
    Vec2 min;
    Vec2 max;
    bool grid;
  };
  const Case cases[] = {
      // Width 0: the bounds stay as read.
      {"Width = 0, Height = 3, Min = { 0.2, 0.1 }, Max = { 4, 5 }",
       true,
       {0.2f, 0.1f},
       {4, 5},
       false},
      // A grid: (0, 0) to Width x tile width, Height x tile height, whatever the file said.
      {"Width = 3, Height = 2, TileSize = { 0.5, 0.25 }, Min = { 0.2, 0.1 }, Max = { 4, 5 }",
       true,
       {0, 0},
       {1.5f, 0.5f},
       true},
      // Without images the grid is not rebuilt.
      {"Width = 3, Height = 2, TileSize = { 0.5, 0.25 }, Min = { 0.2, 0.1 }, Max = { 4, 5 }",
       false,
       {0.2f, 0.1f},
       {4, 5},
       false},
      // Absurd grids are refused; the bounds stay as read.
      {"Width = 100000, Height = 100000, Max = { 4, 5 }", true, {0, 0}, {4, 5}, false},
  };
  for (const Case& c : cases) {
    Write("scene.lua", std::string("BGScene = { Info = { ") + c.info + " } }");
    BGScene scene;
    // A state of its own lets the test call LoadFromScript with image loading switched on or off.
    // The state is destroyed once the scene has read it.
    LuaPlus::LuaState* state = script::CreateState(false);
    ASSERT_TRUE(script::LoadScriptFile(state, "scene.lua"));
    EXPECT_TRUE(scene.LoadFromScript(state, c.images));
    LuaPlus::LuaState::Destroy(state);
    EXPECT_FLOAT_EQ(c.min.x, scene.cameraMin.x) << c.info;
    EXPECT_FLOAT_EQ(c.min.y, scene.cameraMin.y) << c.info;
    EXPECT_FLOAT_EQ(c.max.x, scene.cameraMax.x) << c.info;
    EXPECT_FLOAT_EQ(c.max.y, scene.cameraMax.y) << c.info;
    EXPECT_EQ(c.grid, scene.HasGrid()) << c.info;
  }
  EXPECT_EQ(1,
            Count(MSG_ERROR, "Background grid of 100000 x 100000 tiles is too large, kept 9 x 9"));
}

// Entries fill the grid row by row. Entry 12 is index 11 in a grid 5 wide, so it lands at x 11 % 5
// = 1, y 11 / 5 = 2. Its Rot of 2 becomes the sprite's quad mode.
TEST_F(BGSceneFileTest, TilesLandWhereTheirIndexPutsThem) {
  BGScene scene;
  std::string tiles;
  for (int i = 1; i <= 11; ++i) tiles += "{ x = 0, y = 0 }, ";
  LoadText(scene,
           "BGScene = { Info = { Width = 5, Height = 3, TileSize = { 0.5, 0.5 } }, "
           "BackgroundTiles = { " +
               tiles +
               "{ Img = 'b.png', Rot = 2 }, "
               "{ Img = 'a.png', x = 9, y = 0 }, 'junk' } }");
  const background::BGTile* tile = scene.GetTile(1, 2);  // entry 12 of a grid 5 wide
  ASSERT_NE(nullptr, tile);
  EXPECT_EQ("b.png", tile->img);
  EXPECT_EQ(2, tile->rot);
  EXPECT_EQ(2, tile->sprite.quadMode);
  EXPECT_TRUE(tile->sprite.HasImage());
  // Inset by one texel of the 512-pixel picture.
  EXPECT_FLOAT_EQ(1.0f / 512.0f, tile->sprite.uv1.x);
  EXPECT_FLOAT_EQ(1.0f - 1.0f / 512.0f, tile->sprite.uv2.y);
  EXPECT_EQ("", scene.GetTile(4, 0)->img);  // an entry outside the grid changes nothing
}

// A background picture makes a 1 by 1 grid whatever Width and Height say. The camera's Max becomes
// the picture's size over the screen, 128 / 1024 by 64 / 768.
TEST_F(BGSceneFileTest, BackgroundImageReplacesTheGridAndComesBack) {
  BGScene scene;
  LoadText(scene, "BGScene = { Info = { BackgroundImg = 'cloud.png', Width = 4, Height = 4 } }");
  EXPECT_EQ(1, scene.GetGridWidth());
  EXPECT_EQ(1, scene.GetGridHeight());
  EXPECT_NEAR(0.125f, scene.cameraMax.x, 1e-6f);
  EXPECT_NEAR(64.0f / 768.0f, scene.cameraMax.y, 1e-6f);
  EXPECT_EQ("cloud.png", scene.GetTile(0, 0)->img);

  // A file without Info shows the earlier picture again.
  scene.DeleteTiles();
  LoadText(scene, "BGScene = { Background = {} }");
  ASSERT_TRUE(scene.HasGrid());
  EXPECT_EQ("cloud.png", scene.GetTile(0, 0)->img);

  // A picture that does not load leaves no grid.
  scene.SetBackgroundImage("none.png");
  EXPECT_FALSE(scene.HasGrid());
  EXPECT_EQ("none.png", scene.GetBackgroundImage());
}

// Entries with an empty, unknown or missing Type, and the bare number 7, make no element. A
// negative Sort puts the element in the back layer. Type names read back in lower case, and the
// registered 'Lamp' is matched by 'lamp'.
TEST_F(BGSceneFileTest, ElementsAreMadeByKindNameIgnoringCase) {
  background::CustomComponentFactory::Instance().Register(
      "Lamp", 'L', [](BGScene* s) -> BGElement* { return new background::BGDecal(s); }, nullptr);
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'PanDecal', Sort = 1 }, { Type = '' }, "
           "{ Type = 'gizmo' }, { Sort = 2 }, 7, { Type = 'lamp', Sort = 3 }, "
           "{ Type = 'ROTDECAL', Sort = -1 } } }");
  ASSERT_EQ(2u, scene.GetFrontLayer().size());
  ASSERT_EQ(1u, scene.GetBackLayer().size());
  EXPECT_EQ(background::kBGPanDecal, scene.GetFrontLayer()[0]->kind);
  EXPECT_NE(nullptr, dynamic_cast<background::BGPanDecal*>(scene.GetFrontLayer()[0].get()));
  EXPECT_EQ(background::kBGCustom, scene.GetFrontLayer()[1]->kind);
  EXPECT_EQ("lamp", scene.GetFrontLayer()[1]->GetTypeName());
  EXPECT_EQ("rotdecal", scene.GetBackLayer()[0]->GetTypeName());
  EXPECT_EQ("unknown", background::GetKindName(11));
}

TEST_F(BGSceneFileTest, PathAndWaypointIdsAreHandedOut) {
  BGScene scene;
  LoadText(scene,
           "BGScene = { Paths = { { ID = 7, Nodes = { { 0.1, 0.2 }, 'x', { 0.3, 0.4 } } }, "
           "{ ID = 3, Nodes = {} }, { ID = 9 }, { Nodes = { { 1, 1 } } } }, "
           "Waypoints = { { Pos = { 0.5, 0.5 }, ID = -5 }, { ID = 1 }, { ID = 2 }, "
           "{ ID = -1 }, { ID = 3 } } }");
  // Ascending IDs; the entry without Nodes adds nothing; -1 took one above the highest
  // handed out so far (IDs read as they stand do not count), and after the load the
  // highest is the last path's ID.
  ASSERT_EQ(3u, scene.GetPaths().size());
  EXPECT_EQ(1, scene.GetPaths()[0]->id);
  EXPECT_EQ(3, scene.GetPaths()[1]->id);
  EXPECT_EQ(0, scene.GetPaths()[1]->spline.GetControlPointCount());
  EXPECT_EQ(7, scene.GetPaths()[2]->id);
  EXPECT_EQ(3, scene.GetPaths()[2]->spline.GetControlPointCount());
  // The 'x' node still counts as a control point, at x 0.
  EXPECT_FLOAT_EQ(0.0f, scene.GetPaths()[2]->spline.GetControlPoint(1)->position.x);
  EXPECT_EQ(7, scene.GetHighestPathId());
  // -5 got 1 (free then); -1 got 3 (1 and 2 taken by then).
  std::vector<int> ids;
  for (const auto& w : scene.GetWaypoints()) ids.push_back(w->id);
  EXPECT_EQ((std::vector<int>{1, 1, 2, 3, 3}), ids);
  // Two waypoints hold ID 1; the one found is the -5 entry with Pos 0.5.
  EXPECT_FLOAT_EQ(0.5f, scene.FindWaypoint(1)->position.x);

  // A long path keeps every node.
  std::string nodes;
  for (int i = 0; i < 60; ++i) nodes += "{ " + std::to_string(i) + ", 0 }, ";
  BGScene longPath;
  LoadText(longPath, "BGScene = { Paths = { { ID = 1, Nodes = { " + nodes + "} } } }");
  EXPECT_EQ(60, longPath.GetPaths()[0]->spline.GetControlPointCount());

  BGScene fresh;
  math::Spline2D empty;
  // With no IDs read, each -1 counts up from 1.
  EXPECT_EQ(1, fresh.AddPath(empty, -1)->id);
  EXPECT_EQ(2, fresh.AddPath(empty, -1)->id);

  // A path ID is never given twice: an ID read that a path holds moves past the highest,
  // and a new one skips an ID read before.
  BGScene twice;
  LoadText(twice, "BGScene = { Paths = { { ID = 5, Nodes = {} }, { ID = -1, Nodes = {} }, "
                  "{ ID = 1, Nodes = {} } } }");
  std::vector<int> pathIds;
  for (const auto& p : twice.GetPaths()) pathIds.push_back(p->id);
  EXPECT_EQ((std::vector<int>{1, 5, 6}), pathIds);
  BGScene skips;
  LoadText(skips, "BGScene = { Paths = { { ID = 1, Nodes = {} }, { ID = -1, Nodes = {} } } }");
  pathIds.clear();
  for (const auto& p : skips.GetPaths()) pathIds.push_back(p->id);
  EXPECT_EQ((std::vector<int>{1, 2}), pathIds);
  std::vector<int> handed;
  // Waypoints asking for -1 take the lowest free ID: after 1, 2 and the asked 5, the next is 3,
  // not 6.
  for (int asked : {-1, -1, 5, -1}) handed.push_back(fresh.AddWaypoint(Vec2(0, 0), asked)->id);
  EXPECT_EQ((std::vector<int>{1, 2, 5, 3}), handed);
  for (int i = 0; i < 260; ++i) fresh.AddWaypoint(Vec2(0, 0), -1);
  EXPECT_EQ(254, fresh.GetWaypoints().back()->id);  // the search stops at 254
}

TEST_F(BGSceneFileTest, PositionsAreRescaledFromTheReferenceScreen) {
  BGScene scene;  // reference 1024 x 768
  SetScreenMetrics(512, 384);
  LoadText(scene,
           "BGScene = { Info = { Width = 0, Min = { 0.1, 0.1 }, Max = { 2, 2 } }, "
           "Background = { { Type = 'decal', Pos = { 0.1, 0.2 }, Size = { 0.3, 0.1 }, "
           "Dir = { 0.05, 0 } } }, Paths = { { ID = 1, Nodes = { { 0.25, 0.5 } } } }, "
           "Waypoints = { { Pos = { 0.1, 0.3 }, ID = 1 } } }");
  const BGElement& e = *scene.GetFrontLayer()[0];
  EXPECT_FLOAT_EQ(0.2f, e.position.x);
  EXPECT_FLOAT_EQ(0.4f, e.position.y);
  EXPECT_FLOAT_EQ(0.6f, e.size.x);
  EXPECT_FLOAT_EQ(0.1f, e.direction.x);
  EXPECT_FLOAT_EQ(0.5f, scene.GetPaths()[0]->spline.GetControlPoint(0)->position.x);
  EXPECT_FLOAT_EQ(0.6f, scene.FindWaypoint(1)->position.y);
  EXPECT_FLOAT_EQ(0.1f, scene.cameraMin.x);  // bounds are not rescaled
  EXPECT_FLOAT_EQ(2.0f, scene.cameraMax.x);
  BGScene later;  // the reference is now the current screen
  EXPECT_FLOAT_EQ(1.0f, BGScene::RescaleFactor().x);
}

// Save writes Info first, with an empty BackgroundImg and Max from the 2 by 1 grid of 0.5 tiles,
// floats at six decimals and quotes escaped. Loading it back puts the Sort -2 bob in the back
// layer and the others in front, and the unloadable particle file keeps its name. Saving that
// scene again gives the same text.
TEST_F(BGSceneFileTest, WrittenSceneReadsBackTheSame) {
  BGScene scene;
  LoadText(scene,
           "BGScene = { Info = { Width = 2, Height = 1, TileSize = { 0.5, 0.5 } }, "
           "BackgroundTiles = { { Img = 'a.png', Rot = 1 }, { Img = 'say \"hi\"' } }, "
           "Background = { { Type = 'bobdecal', Pos = { 0.1, 0.2 }, Size = { 0.3, 0.4 }, "
           "Dir = { 0.5, 0.6 }, Sort = -2, Rotation = 15, SpriteImg = 'cloud.png', "
           "Additive = true, Alpha = 0.5 }, { Type = 'decal', Sort = 1, SpriteImg = 'a.png' }, "
           "{ Type = 'biped', Sort = 2 }, { Type = 'partsys', PartSys = 'none.p2d' } }, "
           "Paths = { { ID = 4, Nodes = { { 0.1, 0.2 }, { 0.3, 0.4 } } } }, "
           "Waypoints = { { Pos = { 0.7, 0.8 }, ID = 6 } } }");
  ASSERT_TRUE(scene.Save("out.lua"));
  const std::string text = Read("out.lua");
  EXPECT_EQ(0u, text.find("BGScene = \n{ \n   Info = \n   { \n      BackgroundImg = \"\",\n"
                          "      Min = { 0.000000, 0.000000 },\n"
                          "      Max = { 1.000000, 0.500000 },\n      Width = 2,\n"
                          "      Height = 1,\n      TileSize = { 0.500000, 0.500000 },\n   }, \n"))
      << text;
  EXPECT_NE(std::string::npos, text.find("\n{ 0.100000, 0.200000 }, \n{ 0.300000, 0.400000 }, \n"));
  EXPECT_NE(std::string::npos, text.find("Img = \"say \\\"hi\\\"\",\n"));
  EXPECT_NE(std::string::npos, text.find("Type = \"biped\",\n"));
  EXPECT_EQ(std::string::npos, text.find("Flipped"));  // no animation, no flag
  // The text ends with the scene table's closing brace and a blank line.
  EXPECT_EQ(text.size() - 3, text.rfind("}\n\n"));

  BGScene back;
  ASSERT_TRUE(back.Load("out.lua"));
  ASSERT_EQ(3u, back.GetFrontLayer().size());
  ASSERT_EQ(1u, back.GetBackLayer().size());
  const auto* bob = dynamic_cast<const background::BGBobDecal*>(back.GetBackLayer()[0].get());
  ASSERT_NE(nullptr, bob);
  EXPECT_FLOAT_EQ(0.1f, bob->position.x);
  EXPECT_FLOAT_EQ(0.4f, bob->size.y);
  EXPECT_FLOAT_EQ(0.6f, bob->direction.y);
  EXPECT_FLOAT_EQ(-2.0f, bob->sort);
  EXPECT_FLOAT_EQ(15.0f, bob->rotation);
  EXPECT_EQ("cloud.png", bob->spriteImg);
  EXPECT_TRUE(bob->additive);
  EXPECT_FLOAT_EQ(0.5f, bob->alpha);
  // With no Sort read, the particle system comes before the decal's 1 and the biped's 2.
  EXPECT_EQ("partsys", back.GetFrontLayer()[0]->GetTypeName());
  EXPECT_EQ("none.p2d", back.GetFrontLayer()[0]->GetResourceName());
  ASSERT_EQ(1u, back.GetPaths().size());
  EXPECT_EQ(4, back.GetPaths()[0]->id);
  EXPECT_FLOAT_EQ(0.4f, back.GetPaths()[0]->spline.GetControlPoint(1)->position.y);
  EXPECT_EQ("say \"hi\"", back.GetTile(1, 0)->img);
  EXPECT_EQ(1, back.GetTile(0, 0)->rot);
  EXPECT_FLOAT_EQ(0.8f, back.FindWaypoint(6)->position.y);

  // Written again, the text is the same.
  ASSERT_TRUE(back.Save("again.lua"));
  EXPECT_EQ(text, Read("again.lua"));
}

TEST_F(BGSceneFileTest, FailuresKeepOrClearTheScene) {
  BGScene scene;
  LoadText(scene, "BGScene = { Background = { { Type = 'decal' } } }");
  // A script that does not run: logged, the scene keeps its contents, the name changes.
  Write("broken.lua", "BGScene = {");
  EXPECT_FALSE(scene.Load("broken.lua"));
  EXPECT_EQ(1, Count(MSG_ERROR, "Unable to load Background broken.lua!"));
  EXPECT_EQ(1u, scene.GetFrontLayer().size());
  EXPECT_EQ("broken.lua", scene.GetFileName());
  // A script without the table: loaded, and the scene cleared.
  Write("other.lua", "Other = 1");
  EXPECT_TRUE(scene.Load("other.lua"));
  EXPECT_TRUE(scene.GetFrontLayer().empty());
  // A file that cannot be written is reported.
  EXPECT_FALSE(scene.Save("no/such/folder/out.lua"));
}

TEST_F(BGSceneFileTest, APathIsDeletedOnlyWhereItPasses) {
  BGScene scene;
  LoadText(scene,
           "BGScene = { Paths = { "
           "{ ID = 1, Nodes = { { 0.1, 0.1 }, { 0.4, 0.1 }, { 0.6, 0.1 }, { 0.9, 0.1 } } }, "
           "{ ID = 2, Nodes = { { 0.1, 0.5 }, { 0.4, 0.5 }, { 0.6, 0.5 }, { 0.9, 0.5 } } }, "
           "{ ID = 3, Nodes = { { 0.1, 0.5 }, { 0.4, 0.5 }, { 0.6, 0.5 }, { 0.9, 0.5 } } } } }");
  ASSERT_EQ(3u, scene.GetPaths().size());
  EXPECT_FALSE(scene.DeletePathAt(Vec2(0.5f, 0.3f)));  // between them
  EXPECT_FALSE(scene.DeletePathAt(Vec2(0.5f, 0.52f)));  // beyond the pick radius
  EXPECT_EQ(3u, scene.GetPaths().size());
  // Two paths pass the point: the first in the list goes.
  EXPECT_TRUE(scene.DeletePathAt(Vec2(0.5f, 0.51f)));
  ASSERT_EQ(2u, scene.GetPaths().size());
  EXPECT_EQ(1, scene.GetPaths()[0]->id);
  EXPECT_EQ(3, scene.GetPaths()[1]->id);
  EXPECT_TRUE(scene.DeletePathAt(Vec2(0.5f, 0.5f)));
  EXPECT_TRUE(scene.DeletePathAt(Vec2(0.2f, 0.1f)));
  EXPECT_TRUE(scene.GetPaths().empty());
  EXPECT_FALSE(scene.DeletePathAt(Vec2(0.2f, 0.1f)));
}

}  // namespace
